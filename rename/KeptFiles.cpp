/*
 * Collects a report's refusals, keeping text for the first few and only counting the rest.
 */
#include "KeptFiles.h"

namespace nomvex::rename {

void KeptFiles::Add(std::string_view from, std::string_view to, std::string reason) {
    if (m_named.size() < kNamed) {
        m_named.push_back(std::string(from) + " to " + std::string(to) + ": " + reason);
    }
    ++m_count;
}

std::string KeptFiles::Text() const {
    std::string text;
    for (std::size_t i = 0; i < m_named.size(); ++i) {
        text += (i > 0 ? "; " : "") + m_named[i];
    }
    // With five files added and kNamed at 3, this appends "; and 2 more".
    if (m_count > m_named.size()) {
        text += "; and " + std::to_string(m_count - m_named.size()) + " more";
    }
    return text;
}

}  // namespace nomvex::rename
