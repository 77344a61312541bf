// A label is plain text at the top left of its place, which the keyboard passes over.

#include <QLabel>

#include "ControlWidgets.h"
#include "QtUnits.h"
#include "vcl/StdCtrls.h"

TRealizedWidget MakeLabel(TLabel& label, QWidget* parent) {
    auto* text = new QLabel(parent);
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    text->setOpenExternalLinks(false);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setFocusPolicy(Qt::NoFocus);
    text->setText(ToQString(label.Caption));
    return {text, std::nullopt};
}
