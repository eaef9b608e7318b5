#pragma once
// The font system as Qt Gui sees it (fontconfig on Linux). Needs a
// QGuiApplication.

#include "platform/fonts.h"

namespace kv::platform {

class QtFontResolver : public FontResolver {
public:
    // The family QFontInfo reports for `family`, and whether ten "i" and ten
    // "m" are equally wide in it.
    ResolvedFont resolve(const QString& family) override;
};

} // namespace kv::platform
