#pragma once

#include "platform/forms/description/Settings.h"
#include "platform/gdi/Handle.h"

#include <functional>
#include <string>
#include <string_view>

namespace nomvex::forms {

// A font object: face name, size in points (kept to four decimals), bold, italic, underline,
// strikethrough, weight and character set. Every assignment of an attribute tells the owner,
// by the attribute's name, so that what shows the font can follow it.
class FontObject {
public:
    using Notice = std::function<void(std::string_view attribute)>;

    // The platform's font defaults: "MS Sans Serif", 8.25 points, regular.
    FontObject() = default;
    explicit FontObject(const FontDescription& description);

    void SetOwnerNotice(Notice notice) { m_notice = std::move(notice); }

    const std::string& Name() const { return m_font.name; }
    double Size() const { return m_font.size; }
    bool Bold() const { return m_font.bold; }
    bool Italic() const { return m_font.italic; }
    bool Underline() const { return m_font.underline; }
    bool Strikethrough() const { return m_font.strikethrough; }
    int Weight() const { return m_font.weight; }
    int Charset() const { return m_font.charset; }

    void SetName(std::string name);
    void SetSize(double points);
    // Bold and weight follow each other: bold is a weight of 700, regular 400, and a weight
    // above 550 is bold.
    void SetBold(bool bold);
    void SetItalic(bool italic);
    void SetUnderline(bool underline);
    void SetStrikethrough(bool strikethrough);
    void SetWeight(int weight);
    void SetCharset(int charset);

    const FontDescription& Description() const { return m_font; }

    // The raster layer's font for drawing, at 96 dots per inch.
    gdi::HFONT CreateGdiFont() const;

private:
    void Changed(std::string_view attribute);

    FontDescription m_font;
    Notice m_notice;
};

}  // namespace nomvex::forms
