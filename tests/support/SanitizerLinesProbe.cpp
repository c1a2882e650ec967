// A sanitizer's report names the lines of the program's own code, not only its functions:
// the probe prints the stack from inside a box that the core library shows, so the report
// holds a frame of the core library's code. Built and registered only by the sanitizer
// builds, as a test that passes only when that frame names its source file and line.
#include "core/platform/MessageBox.h"

#include <sanitizer/common_interface_defs.h>

int main()
{
    SetMessageBoxPresenter([](QObject*, unsigned, const QString&) {
        __sanitizer_print_stack_trace();
        return IDOK;
    });
    return ShowMessageBoxText(nullptr, MB_OK, QStringLiteral("probe")) == IDOK ? 0 : 1;
}
