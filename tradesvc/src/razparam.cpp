#include "tshld/razparam.h"

#include "tshld/razcrypto.h"
#include "tshld/razstrings.h"
#include "win32/encoding.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

void RAZMergeUnique(RAZTextList& to, const RAZTextList* from) {
    if (!from)
        return;
    for (const CString& t : *from) {
        bool present = false;
        for (const CString& have : to)
            if (have.str() == t.str()) {
                present = true;
                break;
            }
        if (!present)
            to.push_back(t);
    }
}

RAZParamBuilder::RAZParamBuilder() = default;

CString RAZFirstUnencodable(const char* utf8) {
    std::string_view text(utf8 ? utf8 : "");
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        n = std::min(n, text.size() - i);
        if (c >= 0x80 && !win32::IsEncodable(text.substr(i, n), CP_ACP))
            return CString(std::string(text.substr(i, n)));
        i += n;
    }
    return CString();
}

void RAZParamBuilder::AddField(const char* name, const char* value, bool encode) {
    if (!name || !*name || !value)
        return;
    if (text_.GetLength())
        text_.AppendByte('&');
    text_.Append(name, -1);
    text_.AppendByte('=');
    if (encode) {
        std::string wire;
        if (!win32::FromUtf8(value, CP_ACP, wire) && unencodable_.IsEmpty()) {
            unencodable_ = RAZFirstUnencodable(value);
            if (unencodable_.IsEmpty())
                unencodable_ = CString(std::string(1, '?'));
        }
        std::string enc = UrlEncodeBytes(wire);
        text_.Append(enc.data(), static_cast<long>(enc.size()));
    } else {
        text_.Append(value, -1);
    }
}

void RAZParamBuilder::AddIntField(const char* name, int number) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", number);
    AddField(name, buf, false);
}

void RAZParamBuilder::AddCharField(const char* name, char ch) {
    char buf[2] = {ch, '\0'};
    AddField(name, buf, false);
}

void RAZParamBuilder::SetClientTag(const char* text) { clientTag_ = text ? text : ""; }

void RAZParamBuilder::MergeClientLists(const RAZTextList* list1, const RAZTextList* list2, const char* text) {
    RAZMergeUnique(list1_, list1);
    RAZMergeUnique(list2_, list2);
    clientText_ = text ? text : "";
}

namespace razparam_detail {

inline const CString& TextAt(const RAZTextList& list, size_t i) {
    static const CString empty;
    return i < list.size() ? list[i] : empty;
}

inline std::string Wire(const CString& utf8) {
    std::string out;
    win32::FromUtf8(utf8.str(), CP_ACP, out);
    return out;
}

} // namespace razparam_detail

void RAZParamBuilder::WriteCredentials(const CString& u0, const RAZTextList& acc, bool withU4) {
    using razparam_detail::TextAt;
    using razparam_detail::Wire;
    RAZCrypto& crypto = RAZAppCrypto();
    std::shared_ptr<const RAZSecrets> secrets = RAZCurrentSecrets();

    AddField("u0", u0);
    AddField("u1", TextAt(acc, 4));
    if (withU4) {
        std::string u4;
        std::string key;
        if (secrets->HasKeySuffix() && crypto.DeriveKeyText(secrets->keySuffix, key) == 0)
            crypto.EncryptText(key, Wire(TextAt(acc, 3)), u4);
        AddField("u4", u4.c_str());
    }
    AddField("u5", JoinTexts(list1_, ','));
    if (TextAt(acc, 6).IsEmpty())
        AddCharField("u6", '5');
    else
        AddField("u6", TextAt(acc, 6));
    AddField("u7", clientTag_.IsEmpty() ? "0" : clientTag_.GetString());
    AddField("u8", JoinTexts(list2_, ','));
    AddField("u9", clientText_);

    std::tm now = AdjustedNow();
    char stamp[40];
    const CString scheme = scheme_.IsEmpty() ? RAZLoadString(IDS_TS_CRED_SCHEME) : scheme_;
    if (scheme != "101") {
        AddField("u3", TextAt(acc, 2));
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d-%02d", now.tm_year + 1900, now.tm_mon + 1,
                      now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
        AddField("t0", stamp);
        std::string digest;
        if (secrets->HasTokenSalt() &&
            crypto.Sha1Base64(Wire(u0) + stamp + secrets->tokenSalt, digest) == 0)
            digest.resize(std::min<size_t>(digest.size(), 16));
        else
            digest.clear();
        AddField("t1", digest.c_str());
    } else {
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", now.tm_year + 1900, now.tm_mon + 1,
                      now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
        std::string s0;
        std::string key;
        if (secrets->HasKeySuffix() && crypto.DeriveKeyText(std::string(stamp) + secrets->keySuffix, key) == 0)
            crypto.EncryptText(key, Wire(TextAt(acc, 2)), s0);
        AddField("s0", s0.c_str());
        std::string s1;
        if (crypto.Sha1Base64(Wire(TextAt(acc, 3)) + stamp, s1) != 0)
            s1.clear();
        AddField("s1", s1.c_str());
        AddField("s2", stamp);
    }
}

int RAZParamBuilder::AddAccountBlock(const RAZAccountList* accounts, bool withU4) {
    if (!accounts || accounts->empty() || !(*accounts)[0])
        return 0;
    const RAZTextList& acc = *(*accounts)[0];
    WriteCredentials(razparam_detail::TextAt(acc, 1), acc, withU4);
    return 1;
}

int RAZParamBuilder::AddMultiAccountBlock(const RAZAccountList* accounts, bool withU4) {
    if (!accounts || accounts->empty())
        return 0;
    RAZTextList ids;
    const RAZTextList* last = nullptr;
    for (const RAZTextList* a : *accounts) {
        if (!a)
            continue;
        ids.push_back(razparam_detail::TextAt(*a, 1));
        last = a;
    }
    static const RAZTextList none;
    WriteCredentials(JoinTexts(ids, ','), last ? *last : none, withU4);
    return 1;
}

int RAZParamBuilder::AddCABlock(const RAZTextList* ca) {
    static const RAZTextList none;
    const RAZTextList& c = ca ? *ca : none;
    using razparam_detail::TextAt;
    AddField("ca0", TextAt(c, 3));
    AddField("ca1", TextAt(c, 0));
    AddField("ca2", TextAt(c, 1));
    AddField("ca3", TextAt(c, 5));
    AddField("ca5", TextAt(c, 2));
    AddField("ca6", TextAt(c, 6));
    AddField("ca7", TextAt(c, 4));
    return 1;
}

int RAZParamBuilder::AddRowFields(const RAZTextList* fields) {
    if (!fields)
        return 0;
    char name[24];
    for (size_t i = 0; i < fields->size(); ++i) {
        std::snprintf(name, sizeof name, "p%zu", i);
        AddField(name, (*fields)[i]);
    }
    return 1;
}

int RAZParamBuilder::AddJoinedField(const char* name, const RAZTextList* fields) {
    if (!fields)
        return 0;
    AddField(name, JoinTexts(*fields, '|'));
    return 1;
}

const char* RAZParamBuilder::GetText() { return text_.GetText(); }

CString RAZParamBuilder::GetTextCopy() { return CString(std::string(text_.View())); }

bool RAZParamBuilder::IsSecretField(std::string_view name) {
    return name == "u3" || name == "u4" || name == "t1" || name == "s0" || name == "s1" || name == "n0";
}

CString RAZParamBuilder::LogText(const char* paramText) {
    if (!paramText)
        return CString();
    std::string_view text(paramText);
    std::string out;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t amp = text.find('&', pos);
        std::string_view field = text.substr(pos, amp == std::string_view::npos ? std::string_view::npos : amp - pos);
        size_t eq = field.find('=');
        if (!out.empty() || pos > 0)
            out += '&';
        if (eq != std::string_view::npos && IsSecretField(field.substr(0, eq))) {
            out.append(field.substr(0, eq + 1));
        } else {
            out += win32::ToUtf8(UrlDecodeBytes(field), CP_ACP);
        }
        if (amp == std::string_view::npos)
            break;
        pos = amp + 1;
    }
    return CString(std::move(out));
}
