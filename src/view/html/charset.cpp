/*
 * Finds the Windows code page for a character-set name and decodes bytes of a code page into
 * characters. The lookup gives a number that the system may not support, so the decoder's
 * constructor first replaces such a page with an installed one. It then settles the form of the
 * encoding and fills a table with one entry for each byte value. Reading consults that table
 * first, and the two sequence readers run only for bytes marked there as starting a sequence. They
 * move the caller's cursor themselves; the decoder keeps no state from one character to the next.
 */
#include "view/html/charset.h"

#include "platform/win32.h"
#include "tool/utf8.h"

#include <algorithm>

namespace html {
namespace {

struct charset {
    std::string_view name;
    unsigned code_page;
};

// Names are in lower case and in byte order, because the lookup lowers its argument and searches
// by halves. Several names may share a page, as "iso-8859-1" and "us-ascii" share 1252.
constexpr charset charsets[] = {
    {"asmo-708", 708},
    {"big5", 950},
    {"cp1026", 1026},
    {"cp866", 866},
    {"cp870", 870},
    {"csiso2022jp", 50221},
    {"dos-720", 720},
    {"dos-862", 862},
    {"ebcdic-cp-us", 37},
    {"euc-cn", 51936},
    {"euc-jp", 51932},
    {"euc-kr", 51949},
    {"gb2312", 936},
    {"hz-gb-2312", 52936},
    {"ibm437", 437},
    {"ibm737", 737},
    {"ibm775", 775},
    {"ibm850", 850},
    {"ibm852", 852},
    {"ibm857", 857},
    {"ibm861", 861},
    {"ibm869", 869},
    {"iso-2022-jp", 50222},
    {"iso-2022-kr", 50225},
    {"iso-8859-1", 1252},
    {"iso-8859-15", 28605},
    {"iso-8859-2", 28592},
    {"iso-8859-3", 28593},
    {"iso-8859-4", 28594},
    {"iso-8859-5", 28595},
    {"iso-8859-6", 28596},
    {"iso-8859-7", 28597},
    {"iso-8859-8", 28598},
    {"iso-8859-8-i", 38598},
    {"iso-8859-9", 28599},
    {"johab", 1361},
    {"koi8-r", 20866},
    {"koi8-u", 21866},
    {"ks_c_5601-1987", 949},
    {"macintosh", 10000},
    {"shift_jis", 932},
    {"system", 0},
    {"us-ascii", 1252},
    {"utf-7", 65000},
    {"utf-8", 65001},
    {"windows-1250", 1250},
    {"windows-1251", 1251},
    {"windows-1252", 1252},
    {"windows-1253", 1253},
    {"windows-1254", 1254},
    {"windows-1255", 1255},
    {"windows-1256", 1256},
    {"windows-1257", 1257},
    {"windows-1258", 1258},
    {"windows-874", 874},
    {"x-chinese-cns", 20000},
    {"x-chinese-eten", 20002},
    {"x-ebcdic-arabic", 20420},
    {"x-ebcdic-cp-us-euro", 1140},
    {"x-ebcdic-cyrillicrussian", 20880},
    {"x-ebcdic-cyrillicserbianbulgarian", 21025},
    {"x-ebcdic-denmarknorway", 20277},
    {"x-ebcdic-denmarknorway-euro", 1142},
    {"x-ebcdic-finlandsweden", 20278},
    {"x-ebcdic-finlandsweden-euro", 1143},
    {"x-ebcdic-france-euro", 1147},
    {"x-ebcdic-germany", 20273},
    {"x-ebcdic-germany-euro", 1141},
    {"x-ebcdic-greek", 20423},
    {"x-ebcdic-greekmodern", 875},
    {"x-ebcdic-hebrew", 20424},
    {"x-ebcdic-icelandic", 20871},
    {"x-ebcdic-icelandic-euro", 1149},
    {"x-ebcdic-international-euro", 1148},
    {"x-ebcdic-italy", 20280},
    {"x-ebcdic-italy-euro", 1144},
    {"x-ebcdic-japaneseandjapaneselatin", 50939},
    {"x-ebcdic-japaneseandkana", 50930},
    {"x-ebcdic-japaneseanduscanada", 50931},
    {"x-ebcdic-japanesekatakana", 20290},
    {"x-ebcdic-koreanandkoreanextended", 50933},
    {"x-ebcdic-koreanextended", 20833},
    {"x-ebcdic-simplifiedchinese", 50935},
    {"x-ebcdic-spain", 20284},
    {"x-ebcdic-spain-euro", 1145},
    {"x-ebcdic-thai", 20838},
    {"x-ebcdic-traditionalchinese", 50937},
    {"x-ebcdic-turkish", 20905},
    {"x-ebcdic-uk", 20285},
    {"x-ebcdic-uk-euro", 1146},
    {"x-europa", 29001},
    {"x-ia5", 20105},
    {"x-ia5-german", 20106},
    {"x-ia5-norwegian", 20108},
    {"x-ia5-swedish", 20107},
    {"x-iscii-as", 57006},
    {"x-iscii-be", 57003},
    {"x-iscii-de", 57002},
    {"x-iscii-gu", 57010},
    {"x-iscii-ka", 57008},
    {"x-iscii-ma", 57009},
    {"x-iscii-or", 57007},
    {"x-iscii-pa", 57011},
    {"x-iscii-ta", 57004},
    {"x-iscii-te", 57005},
    {"x-mac-arabic", 10004},
    {"x-mac-ce", 10029},
    {"x-mac-chinesesimp", 10008},
    {"x-mac-chinesetrad", 10002},
    {"x-mac-cyrillic", 10007},
    {"x-mac-greek", 10006},
    {"x-mac-hebrew", 10005},
    {"x-mac-icelandic", 10079},
    {"x-mac-japanese", 10001},
    {"x-mac-korean", 10003},
    {"x-mac-turkish", 10081},
};
// An entry added out of order stops the build here, where the binary search would otherwise miss
// names silently.
static_assert(std::ranges::is_sorted(charsets, {}, &charset::name));

/// Code pages that not every system has, with the page that decodes the same bytes.
constexpr struct {
    unsigned missing, equivalent;
} equivalent_pages[] = {{51932, 20932}, {51936, 936}, {51949, 949}, {38598, 28598}};

// Bounds both the bytes offered to one conversion and the units it may write.
constexpr int longest_sequence = 6;
constexpr unsigned first_non_ascii = 0x80;

bool is_installed(unsigned code_page) {
    CPINFO info;
    return GetCPInfo(code_page, &info) != FALSE;
}

// Tries the page itself, then its equivalent if that is installed, then the ANSI page. So 51932
// becomes 20932 where only the latter exists, and 0 where neither does.
unsigned installed_page(unsigned code_page) {
    if (is_installed(code_page))
        return code_page;
    for (const auto& [missing, equivalent] : equivalent_pages) {
        if (missing == code_page && is_installed(equivalent))
            return equivalent;
    }
    return ansi_code_page;
}

// Unless exactly one unit results, the byte's own value is the answer, so a failure at 0x81 gives
// U+0081 and `unit` is not read unset.
wchar_t convert_byte(unsigned code_page, unsigned byte) {
    const auto narrow = static_cast<char>(byte);
    wchar_t unit;
    return MultiByteToWideChar(code_page, 0, &narrow, 1, &unit, 1) == 1 ? unit : static_cast<wchar_t>(byte);
}

} // namespace

unsigned charset_code_page(std::string_view name) {
    const tool::string lower = tool::string(name).to_lower();
    const auto found = std::ranges::lower_bound(charsets, lower.view(), {}, &charset::name);
    // The search gives the first name not below the one sought, so equality must be checked:
    // "latin1" lands on "macintosh" and yields the ANSI page.
    return found != std::end(charsets) && found->name == lower.view() ? found->code_page : ansi_code_page;
}

char_decoder::char_decoder(unsigned code_page) : code_page_(installed_page(code_page)) {
    CPINFO info{};
    GetCPInfo(code_page_, &info);
    // The ANSI page is 0 here, so its real number is asked for: a system whose ANSI page is UTF-8
    // keeps the default form.
    if ((code_page_ == ansi_code_page ? GetACP() : code_page_) != utf8_code_page)
        form_ = info.MaxCharSize == 1 ? form::single_byte : form::multi_byte;

    // A multi-byte page without lead bytes switches by escape sequences, so that no byte of it stands for itself.
    const bool has_lead_bytes = info.LeadByte[0] != 0;
    // For page 932, which has lead bytes, values below 0x80 are converted once here, and those
    // from 0x80 up are left to `read_multi_byte`.
    for (unsigned byte = 0; byte < single_bytes_.size(); ++byte) {
        if (form_ == form::utf8)
            single_bytes_[byte] = byte < first_non_ascii ? static_cast<wchar_t>(byte) : starts_sequence;
        else if (form_ == form::single_byte || (has_lead_bytes && byte < first_non_ascii))
            single_bytes_[byte] = convert_byte(code_page_, byte);
        else
            single_bytes_[byte] = starts_sequence;
    }
}

char32_t char_decoder::read_utf8(const char*& cursor, const char* end) {
    const tool::utf8_sequence sequence = tool::utf8_read(tool::as_bytes({cursor, end}));
    // A length of 0 means no well-formed sequence; skipping one byte still lets the caller's loop
    // advance.
    cursor += std::max(sequence.length, 1);
    return sequence.length == 0 ? malformed : sequence.code_point;
}

char32_t char_decoder::read_multi_byte(const char*& cursor, const char* end) const {
    const int available = static_cast<int>(std::min<std::ptrdiff_t>(end - cursor, longest_sequence));
    wchar_t units[longest_sequence];
    const int count = MultiByteToWideChar(code_page_, 0, cursor, available, units, longest_sequence);
    if (count == 0)
        return static_cast<unsigned char>(*cursor++);

    // The first unit is converted back just to count its bytes. In page 932, 82 A0 41 gives U+3042
    // first, which takes two bytes, so the cursor stops at 41. The clamp moves it by at least one
    // byte, even if the count fails, and never past the end.
    const int length = WideCharToMultiByte(code_page_, 0, units, 1, nullptr, 0, nullptr, nullptr);
    cursor += std::clamp(length, 1, available);
    return units[0];
}

} // namespace html
