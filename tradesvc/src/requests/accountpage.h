#pragma once
// Shared answer of the account pages: the text content of the answer's Result
// element, handed to the host whole inside a character-data section.
#include "tshld/razrequest.h"

class RAZAccountPageRequest : public RAZRequest {
public:
    int HasXmlAnswer() const override { return 1; }
    int ParseRows(const RAZRowView& root, RAZResult* result) override;
};
