#pragma once
// RAZParamBuilder: the form-encoded parameter text of a request (credential
// block, certificate block, the request's own p0, p1, ... fields).
#include "tshld/raztext.h"

class RAZParamBuilder {
public:
    RAZParamBuilder();

    // Nothing for a null or empty name or a null value; "&" between fields;
    // the value percent-encoded when `encode` is set.
    void AddField(const char* name, const char* value, bool encode = true);
    void AddIntField(const char* name, int number);
    void AddCharField(const char* name, char ch);

    // The credential scheme of the blocks written after it ("100" or "101");
    // without it, the library's own (string 2003).
    void SetCredentialScheme(const char* scheme) { scheme_ = scheme ? scheme : ""; }

    void SetClientTag(const char* text);
    // Adds each text of each list unless an equal one is there; replaces the client text.
    void MergeClientLists(const RAZTextList* list1, const RAZTextList* list2, const char* text);

    // Credential block of the first account; 0 and nothing written for a
    // missing or empty list or a null first entry.
    int AddAccountBlock(const RAZAccountList* accounts, bool withU4);
    // Credential block of several accounts: u0 joins every account's login id.
    int AddMultiAccountBlock(const RAZAccountList* accounts, bool withU4);
    // Certificate block ca0 to ca7 (no ca4).
    int AddCABlock(const RAZTextList* ca);
    // p0, p1, ... from the list's texts; 0 for a missing list.
    int AddRowFields(const RAZTextList* fields);
    // One field whose value is the texts joined with "|".
    int AddJoinedField(const char* name, const RAZTextList* fields);

    const char* GetText();
    CString GetTextCopy();
    // The first character of an encoded value that the wire's code page
    // lacks (UTF-8); empty when every value could be sent as it is.
    const CString& GetUnencodable() const { return unencodable_; }

    // Names of the fields whose values never reach a log.
    static bool IsSecretField(std::string_view name);
    // The parameter text decoded for the log, with the values of u3, u4, t1,
    // s0 and s1 left empty.
    static CString LogText(const char* paramText);

private:
    void WriteCredentials(const CString& u0, const RAZTextList& acc, bool withU4);

    RAZTextBuffer text_{1024, 1024};
    CString unencodable_;
    CString clientTag_;
    RAZTextList list1_;
    RAZTextList list2_;
    CString clientText_;
    CString scheme_;
};

// The first character of `utf8` that the wire's code page lacks; empty when none.
CString RAZFirstUnencodable(const char* utf8);

// Adds each text of `from` to `to` unless an equal text (byte comparison) is there.
void RAZMergeUnique(RAZTextList& to, const RAZTextList* from);
