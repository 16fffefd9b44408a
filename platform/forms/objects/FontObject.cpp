/*
 * Holds one font description and tells an owner, by attribute name, of each assignment. The
 * setters store first and notify last, so a callback that reads the object or calls CreateGdiFont
 * gets the new values. Setting an attribute to the value it already has notifies as well.
 */
#include "FontObject.h"

#include "platform/gdi/Gdi.h"

#include <cmath>

namespace nomvex::forms {

namespace {

// 8.123456 becomes 8.1235.
double FourDecimals(double points) {
    return std::round(points * 10000.0) / 10000.0;
}

}  // namespace

FontObject::FontObject(const FontDescription& description) : m_font(description) {
    m_font.size = FourDecimals(m_font.size);
}

void FontObject::Changed(std::string_view attribute) {
    // The notice is optional, and calling an empty std::function would throw.
    if (m_notice) {
        m_notice(attribute);
    }
}

void FontObject::SetName(std::string name) {
    m_font.name = std::move(name);
    Changed("Name");
}

void FontObject::SetSize(double points) {
    m_font.size = FourDecimals(points);
    Changed("Size");
}

void FontObject::SetBold(bool bold) {
    m_font.bold = bold;
    // Replaces a finer weight: after 900, setting bold leaves 700.
    m_font.weight = bold ? 700 : 400;
    Changed("Bold");
}

void FontObject::SetItalic(bool italic) {
    m_font.italic = italic;
    Changed("Italic");
}

void FontObject::SetUnderline(bool underline) {
    m_font.underline = underline;
    Changed("Underline");
}

void FontObject::SetStrikethrough(bool strikethrough) {
    m_font.strikethrough = strikethrough;
    Changed("Strikethrough");
}

void FontObject::SetWeight(int weight) {
    m_font.weight = weight;
    // The weight is kept as given: 600 stays 600 and counts as bold, 550 does not.
    m_font.bold = weight > 550;
    Changed("Weight");
}

void FontObject::SetCharset(int charset) {
    m_font.charset = charset;
    Changed("Charset");
}

gdi::HFONT FontObject::CreateGdiFont() const {
    gdi::FontAttributes attributes;
    attributes.faceName = m_font.name;
    attributes.points = m_font.size;
    attributes.bold = m_font.bold;
    attributes.italic = m_font.italic;
    attributes.underline = m_font.underline;
    attributes.strikethrough = m_font.strikethrough;
    attributes.weight = m_font.weight;
    attributes.charset = static_cast<gdi::BYTE>(m_font.charset);
    return gdi::CreateFontFromAttributes(attributes);
}

}  // namespace nomvex::forms
