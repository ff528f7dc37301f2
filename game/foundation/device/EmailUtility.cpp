#include "game/foundation/device/EmailUtility.h"

#include "engine/device/UrlOpener.h"

namespace qf {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Form encoding turns spaces into "+", which mail apps show literally; after it a "+" can only be
// a space, since a literal plus is already "%2B".
std::string EscapeForMailLink(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            escaped += ch;
        } else if (c == ' ') {
            escaped += '+';
        } else {
            escaped += '%';
            escaped += Hex[c >> 4];
            escaped += Hex[c & 0x0F];
        }
    }
    std::string result;
    result.reserve(escaped.size());
    for (char ch : escaped) {
        if (ch == '+') {
            result += "%20";
        } else {
            result += ch;
        }
    }
    return result;
}

// The address keeps what an address holds; whatever could end it and start a header ("?", "&",
// "#", "%", line breaks) is escaped, so no configured text can add one.
std::string EscapeAddress(std::string_view address) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    static constexpr std::string_view Kept = "@!$'*+,;=:";
    std::string escaped;
    escaped.reserve(address.size());
    for (char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) || Kept.find(ch) != std::string_view::npos) {
            escaped += ch;
        } else {
            escaped += '%';
            escaped += Hex[c >> 4];
            escaped += Hex[c & 0x0F];
        }
    }
    return escaped;
}

}  // namespace

void EmailUtility::SendEmail(std::string_view email, std::string_view subject, std::string_view body) {
    std::string link = "mailto:";
    link += EscapeAddress(email);
    link += "?subject=";
    link += EscapeForMailLink(subject);
    link += "&body=";
    link += EscapeForMailLink(body);
    engine::device::UrlOpener::OpenUrl(link);
}

}  // namespace qf
