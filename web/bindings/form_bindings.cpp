// The calculator form as the page's script sees it. Every rule, limit and text comes from
// core::CalculatorForm; this file only turns its results into plain JavaScript values, so that
// the script never has to free a C++ object other than the form itself.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "core/calculator_form.h"

namespace {

using emscripten::val;

val messagesArray(const std::vector<std::string>& messages) {
    val array = val::array();
    for (std::size_t i = 0; i < messages.size(); ++i) {
        array.set(i, messages[i]);
    }
    return array;
}

val actionObject(const core::FormAction& action) {
    val object = val::object();
    object.set("accepted", action.accepted);
    object.set("messages", messagesArray(action.messages));
    return object;
}

// A page form: the core form plus the conversions between its enums and the page's option names.
class PageForm {
public:
    val insert(core::FormField field, const std::string& prefix, const std::string& inserted,
               const std::string& suffix, bool pasted) {
        const auto insertion =
            form_.insert(field, prefix, inserted, suffix,
                         pasted ? core::InsertKind::Pasted : core::InsertKind::Typed);
        val object = actionObject(insertion);
        object.set("insertedKept", insertion.insertedKept);
        return object;
    }

    val changeText(core::FormField field, const std::string& text) {
        return actionObject(form_.changeText(field, text));
    }

    val clickMargin(core::StabilityMargin margin) {
        return actionObject(form_.clickMargin(margin));
    }
    val clickSeries(core::ResistorSeries series) { return actionObject(form_.clickSeries(series)); }
    val calculate() { return actionObject(form_.calculate()); }

    val texts() const {
        const core::FormTexts& texts = form_.texts();
        val object = val::object();
        object.set("osc", texts.oscillator);
        object.set("refdv", texts.refdv);
        object.set("synr", texts.synr);
        object.set("bus", texts.bus);
        object.set("r", texts.r);
        object.set("c", texts.c);
        object.set("cp", texts.cp);
        object.set("lock", texts.lockTime);
        return object;
    }

    core::StabilityMargin margin() const { return form_.margin(); }
    // The design on show (a value the analysis bindings take back), or null.
    val shownDesign() const {
        const auto& design = form_.shownDesign();
        return design ? val(*design) : val::null();
    }
    core::ResistorSeries series() const { return form_.series(); }

private:
    core::CalculatorForm form_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(calculator_form) {
    emscripten::enum_<core::FormField>("FormField")
        .value("osc", core::FormField::Oscillator)
        .value("refdv", core::FormField::Refdv)
        .value("synr", core::FormField::Synr);
    emscripten::class_<PageForm>("CalculatorForm")
        .constructor<>()
        .function("insert", &PageForm::insert)
        .function("changeText", &PageForm::changeText)
        .function("clickMargin", &PageForm::clickMargin)
        .function("clickSeries", &PageForm::clickSeries)
        .function("calculate", &PageForm::calculate)
        .function("texts", &PageForm::texts)
        .function("margin", &PageForm::margin)
        .function("series", &PageForm::series)
        .function("shownDesign", &PageForm::shownDesign);
    emscripten::function("maxFieldChars", &core::maxFieldChars);
}
