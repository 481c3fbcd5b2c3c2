#pragma once

// How assistive technology sees the Loop Analysis window: Qt reports a plain top-level widget and
// a chart view as generic panes ("filler"), so after this call the window is reported as a window
// and the two plots as charts. Safe to call any number of times; call it before the first such
// widget is constructed, since Qt asks for a widget's interface while constructing it.
void installAnalysisAccessibility();
