#include "ui/calculator/pll_filter_app.h"

// The one application object; the layer's main() runs its InitInstance.
CPllFilterApp theApp;
