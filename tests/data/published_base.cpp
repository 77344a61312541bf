// A control class publishing the class the build gives (-DBASE=...) as the one it derives
// from: compiles for TButton, which it derives from; refused for TLabel, which it does not, and
// for none (void), which only TControl may publish.
#include "vcl/StdCtrls.h"

class TWideButton : public TButton {
public:
    using TButton::TButton;
    static const TControlClass& StaticClass() {
        static const TControlClass c = TPublish<TWideButton, BASE>("TWideButton");
        return c;
    }
};
