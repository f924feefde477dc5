#include "term/tokenizer.h"

#include <algorithm>

namespace term {

static bool printable_ascii(unsigned char c) {
    return static_cast<unsigned char>(c - 0x20) < 0x5f;
}

void Tokenizer::reset() {
    state_ = Ground;
    utf8_needed_ = 0;
    text_len_ = 0;
    string_.clear();
    esc_in_string_ = string_over_ = false;
}

void Tokenizer::feed(const char* p, size_t n) {
    const char* end = p + n;
    while (p < end) {
        unsigned char b = static_cast<unsigned char>(*p);
        if (utf8_needed_ == 0) {
            if (b < 0x80) {
                if (state_ == Ground && runs_ && printable_ascii(b)) {
                    const char* q = p + 1;
                    while (q < end && printable_ascii(static_cast<unsigned char>(*q))) ++q;
                    flush_text();
                    sink_.text_ascii(p, static_cast<size_t>(q - p));
                    p = q;
                    continue;
                }
                if (b == 0x1b && state_ == Ground && p + 1 < end && p[1] == '[') {
                    // The commonest escape, CSI, without the detour.
                    flush_text();
                    state_ = CsiParam;
                    begin_sequence();
                    p += 2;
                    if (runs_) p = csi_params(p, end);
                    continue;
                }
                ++p;
                if (state_ == CsiParam && b >= 0x20 && b < 0x7f)
                    param_byte(b, false);
                else
                    code(b);
                continue;
            }
            if (state_ == Ground && runs_ && !esc_in_string_) {
                // Text past ASCII: whole sequences decoded in one go, as
                // long as they are printable and complete in this buffer.
                const char* q = decode_text(p, end);
                if (q != p) {
                    p = q;
                    continue;
                }
            }
            ++p;
            // A lead byte, or one that cannot start a sequence. The ranges
            // for the second byte keep out overlong forms, surrogates and
            // code points past U+10FFFF.
            utf8_low_ = 0x80;
            utf8_high_ = 0xbf;
            if (b >= 0xc2 && b <= 0xdf) {
                utf8_needed_ = 1;
                utf8_code_ = b & 0x1f;
            } else if (b >= 0xe0 && b <= 0xef) {
                utf8_needed_ = 2;
                utf8_code_ = b & 0x0f;
                if (b == 0xe0) utf8_low_ = 0xa0;
                if (b == 0xed) utf8_high_ = 0x9f;
            } else if (b >= 0xf0 && b <= 0xf4) {
                utf8_needed_ = 3;
                utf8_code_ = b & 0x07;
                if (b == 0xf0) utf8_low_ = 0x90;
                if (b == 0xf4) utf8_high_ = 0x8f;
            } else {
                code(0xfffd);
            }
            continue;
        }
        if (b >= utf8_low_ && b <= utf8_high_) {
            ++p;
            utf8_code_ = utf8_code_ << 6 | (b & 0x3f);
            utf8_low_ = 0x80;
            utf8_high_ = 0xbf;
            if (--utf8_needed_ == 0) code(utf8_code_);
            continue;
        }
        // Cut: the sequence so far is one U+FFFD, and this byte starts
        // afresh (not consumed).
        utf8_needed_ = 0;
        code(0xfffd);
    }
    flush_text();
}

// The printable characters of two to four bytes from p on, into the text
// buffer; stops at the first byte that is ASCII, a C1 control, or not part
// of a well-formed sequence complete before end (code() deals with those).
const char* Tokenizer::decode_text(const char* p, const char* end) {
    auto cont = [](const char* at) { return (static_cast<unsigned char>(*at) & 0xc0) == 0x80; };
    while (p < end) {
        const auto* u = reinterpret_cast<const unsigned char*>(p);
        const unsigned b = u[0];
        char32_t c;
        if (b >= 0xc2 && b <= 0xdf) {
            if (end - p < 2 || !cont(p + 1)) break;
            c = (b & 0x1fu) << 6 | (u[1] & 0x3fu);
            if (c < 0xa0) break;
            p += 2;
        } else if (b >= 0xe0 && b <= 0xef) {
            if (end - p < 3 || !cont(p + 1) || !cont(p + 2)) break;
            c = (b & 0x0fu) << 12 | (u[1] & 0x3fu) << 6 | (u[2] & 0x3fu);
            if (c < 0x800 || (c >= 0xd800 && c < 0xe000)) break;
            p += 3;
        } else if (b >= 0xf0 && b <= 0xf4) {
            if (end - p < 4 || !cont(p + 1) || !cont(p + 2) || !cont(p + 3)) break;
            c = (b & 0x07u) << 18 | (u[1] & 0x3fu) << 12 | (u[2] & 0x3fu) << 6 | (u[3] & 0x3fu);
            if (c < 0x10000 || c > 0x10ffff) break;
            p += 4;
        } else {
            break;
        }
        text_buf_[text_len_++] = c;
        if (text_len_ == kTextBuf) flush_text();
    }
    return p;
}

void Tokenizer::flush_text() {
    if (text_len_ == 0) return;
    size_t n = text_len_;
    text_len_ = 0;
    sink_.text(text_buf_, n);
}

void Tokenizer::begin_sequence() {
    // Parameters are written as they come; only the counts need clearing.
    sequence_.leader = sequence_.final = 0;
    sequence_.intermediate_count = sequence_.param_count = 0;
    sequence_.sub_param_bits = 0;
}

void Tokenizer::code(char32_t c) {
    if (c < 0x20) {
        c0(static_cast<unsigned char>(c));
        return;
    }
    if (c >= 0x80 && c < 0xa0) {
        c1(c);
        return;
    }
    if (esc_in_string_) {
        // ESC inside a string: "ESC \" is the terminator; anything else
        // drops the string and begins a new escape sequence.
        esc_in_string_ = false;
        if (c == '\\') {
            end_string(true);
            return;
        }
        end_string(false);
        state_ = Escape;
        begin_sequence();
    }
    if (c == 0x7f) return;  // DEL is ignored everywhere
    switch (state_) {
        case Ground:
            if (c < 0x80) {
                flush_text();
                char ch = static_cast<char>(c);
                sink_.text_ascii(&ch, 1);
            } else {
                text_buf_[text_len_++] = c;
                if (!runs_ || text_len_ == kTextBuf) flush_text();
            }
            return;
        case Escape:
            if (c >= 0x20 && c <= 0x2f) {
                if (sequence_.intermediate_count < 2)
                    sequence_.intermediates[sequence_.intermediate_count] = static_cast<char>(c);
                ++sequence_.intermediate_count;
            } else if (c < 0x7f) {
                esc_final(c);
            } else {
                // Not part of any escape: the escape is dropped, the
                // character shown.
                state_ = Ground;
                code(c);
            }
            return;
        case CsiParam:
        case DcsParam:
            param_byte(c, state_ == DcsParam);
            return;
        case CsiIgnore:
            if (c >= 0x40 && c < 0x7f) state_ = Ground;
            return;
        case DcsData:
        case Osc:
            string_byte(c);
            return;
        case DcsIgnore:
        case SosString:
            return;
    }
}

void Tokenizer::c0(unsigned char c) {
    switch (c) {
        case 0x00:
            return;
        case 0x1b:
            flush_text();
            if (state_ == DcsData || state_ == Osc || state_ == DcsIgnore || state_ == SosString) {
                if (!esc_in_string_) {
                    esc_in_string_ = true;  // ST if a backslash follows
                    return;
                }
                // A second ESC: the string is dropped, an escape begins.
                esc_in_string_ = false;
                end_string(false);
            }
            state_ = Escape;
            begin_sequence();
            return;
        case 0x18:
        case 0x1a:
            flush_text();
            esc_in_string_ = false;
            end_string(false);
            state_ = Ground;
            return;
        default:
            break;
    }
    if (esc_in_string_) {
        // "ESC" then a control: not a terminator; the string is dropped and
        // the escape goes on, the control acting as it does there.
        esc_in_string_ = false;
        end_string(false);
        state_ = Escape;
        begin_sequence();
    }
    switch (state_) {
        case DcsData:
        case Osc:
        case DcsIgnore:
        case SosString:
            if (c == 0x07) {  // BEL ends a string too
                ended_by_bel_ = true;
                end_string(true);
                ended_by_bel_ = false;
            }
            return;  // other controls inside a string are ignored
        default:
            flush_text();
            sink_.control(c);
            return;
    }
}

void Tokenizer::c1(unsigned c) {
    flush_text();
    bool in_string =
        state_ == DcsData || state_ == Osc || state_ == DcsIgnore || state_ == SosString;
    esc_in_string_ = false;
    if (in_string) {
        end_string(c == 0x9c);
        if (c == 0x9c) return;
    }
    state_ = Ground;
    switch (c) {
        case 0x90:
            state_ = DcsParam;
            begin_sequence();
            return;
        case 0x9b:
            state_ = CsiParam;
            begin_sequence();
            return;
        case 0x9d:
            state_ = Osc;
            string_.clear();
            string_over_ = false;
            return;
        case 0x98:
        case 0x9e:
        case 0x9f:
            state_ = SosString;
            return;
        case 0x9c:
            return;  // ST outside a string
        default:
            sink_.control(c);
            return;
    }
}

void Tokenizer::esc_final(char32_t c) {
    state_ = Ground;
    if (sequence_.intermediate_count == 0 && c >= 0x40 && c <= 0x5f) {
        c1(c + 0x40);  // the 7-bit form of a C1 control
        return;
    }
    if (sequence_.intermediate_count > 2) return;
    sequence_.final = static_cast<char>(c);
    sink_.escape(sequence_);
}

// A CSI sequence's digits and ';' in one loop, and the final byte when it
// comes next: what param_byte() makes of them one at a time. Anything else
// (a private marker, ':', an intermediate, a control, the buffer's end)
// is left to the byte-at-a-time path, which goes on from the same state.
const char* Tokenizer::csi_params(const char* p, const char* end) {
    Sequence& s = sequence_;
    for (; p < end; ++p) {
        const unsigned d = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
        if (d < 10) {
            if (s.param_count == 0) s.params[s.param_count++] = Sequence::kDefault;
            int& v = s.params[s.param_count - 1];
            v = std::min((v == Sequence::kDefault ? 0 : v) * 10 + static_cast<int>(d),
                         Sequence::kMaxValue);
        } else if (*p == ';' && s.param_count < Sequence::kMaxParams) {
            if (s.param_count == 0) s.params[s.param_count++] = Sequence::kDefault;
            s.params[s.param_count++] = Sequence::kDefault;
        } else {
            break;
        }
    }
    if (p < end && *p >= 0x40 && *p < 0x7f) {
        s.final = *p++;
        state_ = Ground;
        sink_.csi(s);
    }
    return p;
}

void Tokenizer::param_byte(char32_t c, bool dcs) {
    State ignore = dcs ? DcsIgnore : CsiIgnore;
    if (c >= '0' && c <= '9') {
        if (sequence_.intermediate_count) {
            state_ = ignore;
            return;
        }
        if (sequence_.param_count == 0)
            sequence_.params[sequence_.param_count++] = Sequence::kDefault;
        int& v = sequence_.params[sequence_.param_count - 1];
        if (v == Sequence::kDefault) v = 0;
        v = v * 10 + static_cast<int>(c - '0');
        if (v > Sequence::kMaxValue) v = Sequence::kMaxValue;
        return;
    }
    if (c == ';' || c == ':') {
        if (sequence_.intermediate_count) {
            state_ = ignore;
            return;
        }
        if (sequence_.param_count == 0)
            sequence_.params[sequence_.param_count++] = Sequence::kDefault;
        if (sequence_.param_count == Sequence::kMaxParams) {
            state_ = ignore;
            return;
        }
        if (c == ':') sequence_.sub_param_bits |= 1u << sequence_.param_count;
        sequence_.params[sequence_.param_count++] = Sequence::kDefault;
        return;
    }
    if (c >= '<' && c <= '?') {
        // A private marker only as the first byte.
        if (sequence_.leader || sequence_.param_count || sequence_.intermediate_count)
            state_ = ignore;
        else
            sequence_.leader = static_cast<char>(c);
        return;
    }
    if (c >= 0x20 && c <= 0x2f) {
        if (sequence_.intermediate_count == 2) {
            state_ = ignore;
            return;
        }
        sequence_.intermediates[sequence_.intermediate_count++] = static_cast<char>(c);
        return;
    }
    if (c >= 0x40 && c < 0x7f) {
        sequence_.final = static_cast<char>(c);
        if (dcs) {
            state_ = DcsData;
            string_.clear();
            string_over_ = false;
            return;
        }
        state_ = Ground;
        sink_.csi(sequence_);
        return;
    }
    state_ = ignore;  // anything else has no place in a sequence
}

void Tokenizer::append_utf8(char32_t c) {
    if (c < 0x80) {
        string_ += static_cast<char>(c);
    } else if (c < 0x800) {
        string_ += static_cast<char>(0xc0 | c >> 6);
        string_ += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        string_ += static_cast<char>(0xe0 | c >> 12);
        string_ += static_cast<char>(0x80 | (c >> 6 & 0x3f));
        string_ += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        string_ += static_cast<char>(0xf0 | c >> 18);
        string_ += static_cast<char>(0x80 | (c >> 12 & 0x3f));
        string_ += static_cast<char>(0x80 | (c >> 6 & 0x3f));
        string_ += static_cast<char>(0x80 | (c & 0x3f));
    }
}

void Tokenizer::string_byte(char32_t c) {
    if (string_over_) return;
    if (string_.size() + 4 > kMaxString && (string_.size() + 4 > kMaxClipboardString ||
                                            state_ != Osc || string_.compare(0, 3, "52;") != 0)) {
        string_over_ = true;
        string_.resize(kHeadBytes);
        string_.shrink_to_fit();
        return;
    }
    append_utf8(c);
}

void Tokenizer::end_string(bool ok) {
    if (ok && !string_over_) {
        if (state_ == Osc)
            sink_.osc(string_);
        else if (state_ == DcsData)
            sink_.dcs(sequence_, string_);
    } else if (ok && state_ == Osc) {
        sink_.osc_too_long(string_);
    }
    string_.clear();
    if (string_.capacity() > kMaxString) string_.shrink_to_fit();  // a clipboard write's
    string_over_ = false;
    if (state_ == DcsData || state_ == Osc || state_ == DcsIgnore || state_ == SosString)
        state_ = Ground;
}

}  // namespace term
