#include "term/tokenizer.h"

namespace term {

static bool printable_ascii(unsigned char c) { return static_cast<unsigned char>(c - 0x20) < 0x5f; }

void Tokenizer::reset() {
    state_ = Ground;
    need_ = 0;
    ntext_ = 0;
    str_.clear();
    esc_in_string_ = string_over_ = false;
}

void Tokenizer::feed(const char* p, size_t n) {
    const char* end = p + n;
    while (p < end) {
        unsigned char b = static_cast<unsigned char>(*p);
        if (need_ == 0) {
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
                    continue;
                }
                ++p;
                if (state_ == CsiParam && b >= 0x20 && b < 0x7f) param_byte(b, false);
                else code(b);
                continue;
            }
            ++p;
            // A lead byte, or one that cannot start a sequence. The ranges
            // for the second byte keep out overlong forms, surrogates and
            // code points past U+10FFFF.
            lo_ = 0x80;
            hi_ = 0xbf;
            if (b >= 0xc2 && b <= 0xdf) {
                need_ = 1;
                cp_ = b & 0x1f;
            } else if (b >= 0xe0 && b <= 0xef) {
                need_ = 2;
                cp_ = b & 0x0f;
                if (b == 0xe0) lo_ = 0xa0;
                if (b == 0xed) hi_ = 0x9f;
            } else if (b >= 0xf0 && b <= 0xf4) {
                need_ = 3;
                cp_ = b & 0x07;
                if (b == 0xf0) lo_ = 0x90;
                if (b == 0xf4) hi_ = 0x8f;
            } else {
                code(0xfffd);
            }
            continue;
        }
        if (b >= lo_ && b <= hi_) {
            ++p;
            cp_ = cp_ << 6 | (b & 0x3f);
            lo_ = 0x80;
            hi_ = 0xbf;
            if (--need_ == 0) code(cp_);
            continue;
        }
        // Cut: the sequence so far is one U+FFFD, and this byte starts
        // afresh (not consumed).
        need_ = 0;
        code(0xfffd);
    }
    flush_text();
}

void Tokenizer::flush_text() {
    if (ntext_ == 0) return;
    size_t n = ntext_;
    ntext_ = 0;
    sink_.text(text_, n);
}

void Tokenizer::begin_sequence() {
    // Parameters are written as they come; only the counts need clearing.
    seq_.leader = seq_.final = 0;
    seq_.ninter = seq_.nparams = 0;
    seq_.sub = 0;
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
    if (c == 0x7f) return;   // DEL is ignored everywhere
    switch (state_) {
        case Ground:
            if (c < 0x80) {
                flush_text();
                char ch = static_cast<char>(c);
                sink_.text_ascii(&ch, 1);
            } else {
                text_[ntext_++] = c;
                if (!runs_ || ntext_ == kTextBuf) flush_text();
            }
            return;
        case Escape:
            if (c >= 0x20 && c <= 0x2f) {
                if (seq_.ninter < 2) seq_.inter[seq_.ninter] = static_cast<char>(c);
                ++seq_.ninter;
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
                    esc_in_string_ = true;   // ST if a backslash follows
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
            if (c == 0x07) end_string(true);   // BEL ends a string too
            return;   // other controls inside a string are ignored
        default:
            flush_text();
            sink_.control(c);
            return;
    }
}

void Tokenizer::c1(unsigned c) {
    flush_text();
    bool in_string = state_ == DcsData || state_ == Osc || state_ == DcsIgnore || state_ == SosString;
    esc_in_string_ = false;
    if (in_string) {
        end_string(c == 0x9c);
        if (c == 0x9c) return;
    }
    state_ = Ground;
    switch (c) {
        case 0x90: state_ = DcsParam; begin_sequence(); return;
        case 0x9b: state_ = CsiParam; begin_sequence(); return;
        case 0x9d: state_ = Osc; str_.clear(); string_over_ = false; return;
        case 0x98: case 0x9e: case 0x9f: state_ = SosString; return;
        case 0x9c: return;   // ST outside a string
        default: sink_.control(c); return;
    }
}

void Tokenizer::esc_final(char32_t c) {
    state_ = Ground;
    if (seq_.ninter == 0 && c >= 0x40 && c <= 0x5f) {
        c1(c + 0x40);   // the 7-bit form of a C1 control
        return;
    }
    if (seq_.ninter > 2) return;
    seq_.final = static_cast<char>(c);
    sink_.escape(seq_);
}

void Tokenizer::param_byte(char32_t c, bool dcs) {
    State ignore = dcs ? DcsIgnore : CsiIgnore;
    if (c >= '0' && c <= '9') {
        if (seq_.ninter) {
            state_ = ignore;
            return;
        }
        if (seq_.nparams == 0) seq_.params[seq_.nparams++] = Sequence::kDefault;
        int& v = seq_.params[seq_.nparams - 1];
        if (v == Sequence::kDefault) v = 0;
        v = v * 10 + static_cast<int>(c - '0');
        if (v > Sequence::kMaxValue) v = Sequence::kMaxValue;
        return;
    }
    if (c == ';' || c == ':') {
        if (seq_.ninter) {
            state_ = ignore;
            return;
        }
        if (seq_.nparams == 0) seq_.params[seq_.nparams++] = Sequence::kDefault;
        if (seq_.nparams == Sequence::kMaxParams) {
            state_ = ignore;
            return;
        }
        if (c == ':') seq_.sub |= 1u << seq_.nparams;
        seq_.params[seq_.nparams++] = Sequence::kDefault;
        return;
    }
    if (c >= '<' && c <= '?') {
        // A private marker only as the first byte.
        if (seq_.leader || seq_.nparams || seq_.ninter) state_ = ignore;
        else seq_.leader = static_cast<char>(c);
        return;
    }
    if (c >= 0x20 && c <= 0x2f) {
        if (seq_.ninter == 2) {
            state_ = ignore;
            return;
        }
        seq_.inter[seq_.ninter++] = static_cast<char>(c);
        return;
    }
    if (c >= 0x40 && c < 0x7f) {
        seq_.final = static_cast<char>(c);
        if (dcs) {
            state_ = DcsData;
            str_.clear();
            string_over_ = false;
            return;
        }
        state_ = Ground;
        sink_.csi(seq_);
        return;
    }
    state_ = ignore;   // anything else has no place in a sequence
}

void Tokenizer::append_utf8(char32_t c) {
    if (c < 0x80) {
        str_ += static_cast<char>(c);
    } else if (c < 0x800) {
        str_ += static_cast<char>(0xc0 | c >> 6);
        str_ += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        str_ += static_cast<char>(0xe0 | c >> 12);
        str_ += static_cast<char>(0x80 | (c >> 6 & 0x3f));
        str_ += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        str_ += static_cast<char>(0xf0 | c >> 18);
        str_ += static_cast<char>(0x80 | (c >> 12 & 0x3f));
        str_ += static_cast<char>(0x80 | (c >> 6 & 0x3f));
        str_ += static_cast<char>(0x80 | (c & 0x3f));
    }
}

void Tokenizer::string_byte(char32_t c) {
    if (string_over_) return;
    if (str_.size() + 4 > kMaxString) {
        string_over_ = true;
        str_.clear();
        str_.shrink_to_fit();
        return;
    }
    append_utf8(c);
}

void Tokenizer::end_string(bool ok) {
    if (ok && !string_over_) {
        if (state_ == Osc) sink_.osc(str_);
        else if (state_ == DcsData) sink_.dcs(seq_, str_);
    }
    str_.clear();
    string_over_ = false;
    if (state_ == DcsData || state_ == Osc || state_ == DcsIgnore || state_ == SosString) state_ = Ground;
}

}  // namespace term
