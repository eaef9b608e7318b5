#pragma once
// What the font system really gives for a requested family. The installer's
// font test decides the station's FontSuffix from this, never from the name
// it asked for: a missing family silently falls back to another one.

#include <QString>

namespace kv::platform {

struct ResolvedFont {
    QString family;          // the family actually used
    bool fixedPitch = false; // "iiiiiiiiii" and "mmmmmmmmmm" are equally wide
};

class FontResolver {
public:
    virtual ~FontResolver() = default;
    virtual ResolvedFont resolve(const QString& family) = 0;
};

} // namespace kv::platform
