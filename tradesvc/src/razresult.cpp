/*
 * Gathers the outcome of a request (codes, texts, records, order blocks or a follow-up) and writes
 * it as one XML document. The setters store values, and those for the codes, message and server
 * time also copy them into an attached caller block, which is used only while one is set. WriteXml
 * then chooses the document by the code: a Request for a follow-up, otherwise a Result with an
 * error part when the code is not OK. Attach the caller block before setting texts, because
 * attaching passes on only the two codes.
 */
#include "tshld/razresult.h"

#include <cstdio>

RAZResult::RAZResult() = default;
RAZResult::~RAZResult() = default;

void RAZResult::Reset() {
    code_ = 0;
    errCode_.Empty();
    desc_.Empty();
    serverTime_.Empty();
    info_.Empty();
    clientError_ = 0;
    summary_.clear();
    records_.clear();
    blocks_.clear();
}

void RAZResult::Mirror(int index, const CString& text) {
    // Slots are 0 code, 1 error code, 2 message, 3 server time, 4 client error. With no block
    // attached, or an index outside 0 to 4, the text is dropped silently.
    if (block_ && index >= 0 && index < 5)
        block_->text[index] = text;
}

void RAZResult::SetCallerBlock(RAZCallerBlock* block) {
    // The pointer is kept without taking ownership, so the block must outlive its use here.
    // Passing null detaches it.
    block_ = block;
    SetCode(code_, clientError_);
}

void RAZResult::SetCode(int code, int clientError) {
    code_ = code;
    clientError_ = clientError;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", code);
    Mirror(0, buf);
    std::snprintf(buf, sizeof buf, "%d", clientError);
    Mirror(4, buf);
}

void RAZResult::SetErrorCodeNumber(int number) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", number);
    errCode_ = buf;
    // A formatted integer holds no XML special characters, so one string serves both the XML and
    // the caller block.
    Mirror(1, errCode_);
}

// The caller block receives the texts as they are; the result keeps them
// escaped for its XML.
void RAZResult::SetErrCode(const char* text) {
    errCode_ = XmlEscaped(text ? text : "");
    Mirror(1, CString(text ? text : ""));
}

void RAZResult::SetMessage(const char* text) {
    desc_ = XmlEscaped(text ? text : "");
    Mirror(2, CString(text ? text : ""));
}

void RAZResult::SetServerTime(const char* text) {
    // Kept unescaped, unlike the error code and message: WriteXml escapes this one as it writes.
    // Escaping here too would do it twice.
    serverTime_ = text ? text : "";
    Mirror(3, serverTime_);
}

void RAZResult::SetInfo(const char* text) { info_ = text ? text : ""; }
void RAZResult::SetSummary(const RAZTextList& fields) { summary_ = fields; }

void RAZResult::AddRecord(const RAZTextList& fields) {
    auto r = std::make_unique<Record>();
    r->fields = fields;
    records_.push_back(std::move(r));
}

void RAZResult::AddRecordPtr(std::unique_ptr<Record> record) {
    // Null is ignored because WriteXml dereferences each stored record unchecked.
    if (record)
        records_.push_back(std::move(record));
}

void RAZResult::AddOrderBlock(const char* id, const char* mk) {
    auto b = std::make_unique<OrderBlock>();
    b->id = id ? id : "";
    b->mk = mk ? mk : "";
    blocks_.push_back(std::move(b));
}

std::vector<RAZTextList>* RAZResult::GetLastOrderBlockRecords() {
    // The caller fills the newest block through this pointer. Blocks are held by unique_ptr, so
    // adding another does not move this list, but Reset destroys it.
    return blocks_.empty() ? nullptr : &blocks_.back()->records;
}

void RAZResult::SetFollowUp(int code, const RAZTextList& list) {
    SetCode(code, 0);
    followUp_ = list;
}

void RAZResult::SetInfoText(const char* text) { infoText_ = text ? text : ""; }
void RAZResult::SetRecordsText(const char* text) { recordsText_ = text ? text : ""; }
void RAZResult::SetSummaryText(const char* text) { summaryText_ = text ? text : ""; }
void RAZResult::SetOrderBlocksText(const char* text) { blocksText_ = text ? text : ""; }

RAZCallerEntry* RAZResult::GetCallerEntry(int index) const {
    if (!block_ || block_->entries.empty())
        return nullptr;
    // An index out of range falls back to the newest entry: with three entries, both -1 and 7 give
    // entries[2]. Null therefore means no block or no entries, not a bad index.
    if (index < 0 || static_cast<size_t>(index) >= block_->entries.size())
        return block_->entries.back().get();
    return block_->entries[static_cast<size_t>(index)].get();
}

RAZCallerEntry* RAZResult::NewRecordBlock() {
    if (!block_)
        return nullptr;
    block_->entries.push_back(std::make_unique<RAZCallerEntry>());
    return block_->entries.back().get();
}

int RAZResult::GetOutcome() const {
    if (code_ == RAZ_CODE_OK)
        return 1;
    if (code_ == RAZ_CODE_FOLLOWUP)
        return 2;
    return 0;
}

namespace razresult_detail {

void WriteFields(RAZTextBuffer& out, const RAZTextList& fields) {
    char buf[24];
    for (size_t i = 0; i < fields.size(); ++i) {
        // Numbering follows list position, so fields "a" and "b" come out as F0='a' and F1='b'. An
        // empty field still gets its attribute, which keeps later numbers in place.
        int n = std::snprintf(buf, sizeof buf, " F%zu='", i);
        out.Append(buf, n);
        XmlEscapeAppend(out, fields[i].str());
        out.Append("' ", 2);
    }
}

} // namespace razresult_detail

void RAZResult::WriteXml(RAZTextBuffer& out) const {
    using razresult_detail::WriteFields;
    if (code_ == RAZ_CODE_FOLLOWUP) {
        int cmd = followUp_.size() > 0 ? LeadingInt(followUp_[0]) : 0;
        int sub = followUp_.size() > 1 ? LeadingInt(followUp_[1]) : 0;
        // The first two items are the command and subcommand, the rest parameters: five items give
        // P0 to P2 from items 2 to 4. The size test keeps the unsigned subtraction from wrapping
        // on shorter lists.
        size_t params = followUp_.size() > 2 ? followUp_.size() - 2 : 0;
        out.AppendFormat("<Request Cmd='%d' SubCmd= '%d'>\r\n", cmd, sub);
        out.AppendFormat("\t<ParametersArray Count='%d'>\r\n", 1);
        out.AppendFormat("\t\t<Parameters Count='%d'>\r\n", static_cast<int>(params));
        for (size_t i = 0; i < params; ++i) {
            out.AppendFormat("\t\t\t<P%zu>", i);
            XmlEscapeAppend(out, followUp_[i + 2].str());
            out.AppendFormat("</P%zu>\r\n", i);
        }
        out.Append("\t\t</Parameters>\r\n\t</ParametersArray>\r\n</Request>\r\n");
        return;
    }
    out.Append("<?xml version='1.0' encoding='big5' ?>\r\n");
    out.AppendFormat("<Result Code='%d'>\r\n", code_);
    if (code_ != RAZ_CODE_OK) {
        out.Append("\t<Error>\r\n\t\t<ErrCode>");
        // Appended as it is, like the description below, since the setters already escaped it.
        out.Append(errCode_.str());
        out.Append("</ErrCode>\r\n\t\t<Desc>");
        out.Append(desc_.str());
        out.Append("</Desc>\r\n");
        out.AppendFormat("\t\t<ClientError>%d</ClientError>\r\n", clientError_);
        out.Append("\t</Error>\r\n");
    }
    out.Append("\t<Data>\r\n\t\t<ServerTime>");
    XmlEscapeAppend(out, serverTime_.str());
    out.Append("</ServerTime>\r\n");

    // Ready-made text takes precedence over the collected values, here and in the three sections
    // below. It goes out unescaped and without a wrapper, so it must bring its own enclosing
    // element.
    if (!infoText_.IsEmpty()) {
        out.Append(infoText_.str());
    } else if (!info_.IsEmpty()) {
        out.Append("\t\t<Info>");
        XmlEscapeAppend(out, info_.str());
        out.Append("</Info>\r\n");
    }

    if (!summaryText_.IsEmpty()) {
        out.Append(summaryText_.str());
    } else if (!summary_.empty()) {
        out.Append("\t\t<Summary  ");
        WriteFields(out, summary_);
        out.Append(" />\r\n");
    }

    if (!recordsText_.IsEmpty()) {
        out.Append(recordsText_.str());
    } else if (!records_.empty()) {
        out.Append("\t\t<Records>\r\n");
        for (const auto& r : records_) {
            out.Append("\t\t\t<Record  ");
            WriteFields(out, r->fields);
            if (r->details.empty()) {
                out.Append(" />\r\n");
                continue;
            }
            out.Append(" >\r\n");
            for (const auto& d : r->details) {
                out.Append("\t\t\t\t<Detail ");
                WriteFields(out, d);
                out.Append(" />\r\n");
            }
            out.Append("\t\t\t</Record>\r\n");
        }
        out.Append("\t\t</Records>\r\n");
    }

    if (!blocksText_.IsEmpty()) {
        out.Append(blocksText_.str());
    } else if (!blocks_.empty()) {
        out.Append("<OrderBlocks>\r\n");
        for (const auto& b : blocks_) {
            // A block that never received records is left out, though the outer OrderBlocks
            // element is still written.
            if (b->records.empty())
                continue;
            out.Append("<OrderBlock id='");
            XmlEscapeAppend(out, b->id.str());
            out.Append("' mk='");
            XmlEscapeAppend(out, b->mk.str());
            out.Append("'>\r\n");
            for (const auto& rec : b->records) {
                out.Append("<Record ");
                WriteFields(out, rec);
                out.Append(" />\r\n");
            }
            out.Append("</OrderBlock>\r\n");
        }
        out.Append("</OrderBlocks>\r\n");
    }
    out.Append("\t</Data>\r\n</Result>");
}

CString RAZResult::ToXml() const {
    RAZTextBuffer b(4096, 4096);
    WriteXml(b);
    // The view points into the local buffer, so the text is copied before that buffer is
    // destroyed.
    return CString(std::string(b.View()));
}
