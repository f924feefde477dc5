// The Create and Attach Label window's buttons. Labels and versions go into
// the commands as one literal word each (inside the double-quoted query of
// "Find"), so no label can add a command of its own.
#include "filetree/clearcase.h"
#include "filetree/operation_support.h"
#include "ui/windows/create_label.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

CreateLabel& L() {
    return W().create_label;
}

// The label, or null after the footer said none was given.
const std::string* label_given() {
    L().clear_footer();
    if (L().label.value().empty()) {
        L().set_left_footer("Label name not specified");
        return nullptr;
    }
    return &L().label.value();
}

void type_recorded(const ClearCaseLine& l) {
    type_into_shell_recorded(l.keys, l.text);
}

void run_on_selection(const ClearCaseLine& prefix) {
    int result = ExecuteClearCaseCommand(prefix, kAnyType, 0);
    if (result != 0) L().set_left_footer(clearcase_result_message(result));
}

}  // namespace

void ClearCaseLabelDisplay() {
    L().clear_footer();
    type_recorded(clearcase_line().raw(" lstype -kind lbtype -short"));
}

void ClearCaseLabelFind() {
    const std::string* label = label_given();
    if (!label) return;
    type_recorded(
        clearcase_line().raw(" find -all -version \"lbtype(").in_double(*label).raw(")\" -print"));
}

void ClearCaseLabelCreate() {
    const std::string* label = label_given();
    if (!label) return;
    type_recorded(clearcase_line().raw(" mklbtype ").word(*label));
}

void ClearCaseLabelAttach() {
    const std::string* label = label_given();
    if (!label) return;
    ClearCaseLine prefix = clearcase_line();
    prefix.raw(" mklabel");
    if (L().replace.value()) prefix.raw(" -replace");
    if (L().recursive.value()) prefix.raw(" -recurse");
    if (!L().version.value().empty()) prefix.raw(" -version ").word(L().version.value());
    prefix.raw(" ").word(*label);
    run_on_selection(prefix);
}

void ClearCaseLabelRemove() {
    const std::string* label = label_given();
    if (!label) return;
    ClearCaseLine prefix = clearcase_line();
    prefix.raw(" rmlabel ").word(*label);
    run_on_selection(prefix);
}

}  // namespace plexa
