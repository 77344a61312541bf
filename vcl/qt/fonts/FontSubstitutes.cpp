#include "FontSubstitutes.h"

#include <QFont>
#include <QStringList>

void InstallFontSubstitutes() {
    // "MS Sans Serif" is a narrow bitmap sans whose metrics match Arial's closely at the
    // sizes forms use. Liberation Sans shares Arial's widths, so captions laid out for the
    // design font fit as they were drawn; its line (1.15 of its size) stays inside the design
    // line of 16 for 13. DejaVu Sans, the usual fallback, is wide enough that captions
    // designed for 97-pixel buttons touch their edges.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("DejaVu Sans Condensed")});
}
