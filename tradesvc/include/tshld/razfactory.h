#pragma once
// The request factory: (request type, sub-command) to request objects.
//
// The page table (which page, which class variant and which constructor flag a
// pair gives) is fixed in razfactory.cpp. Each request class lives in its own
// file and registers itself under its page name and variant:
//
//     RAZ_REGISTER_REQUEST(eHKOrder, "eHKOrder.aspx", 1)
//
// (a class whose constructor takes the table's flag uses
// RAZ_REGISTER_REQUEST_FLAG). A table entry whose class is not registered
// creates nothing.
#include "tshld/razrequest.h"

#include <memory>
#include <vector>

// Request types.
enum : int {
    RAZ_TYPE_GENERAL = 1,
    RAZ_TYPE_STOCK = 2,
    RAZ_TYPE_IPO = 3,
    RAZ_TYPE_FUTURES = 4,
    RAZ_TYPE_OVERSEAS = 5,
    RAZ_TYPE_BATCH = 6,
};

// Product mask bits.
enum : int {
    RAZ_PRODUCT_STOCK = 1,
    RAZ_PRODUCT_FUTURES = 2,
    RAZ_PRODUCT_OPTIONS = 4,
    RAZ_PRODUCT_OPTION_COMBO = 8,
    RAZ_PRODUCT_OVERSEAS = 16,
};

using RAZRequestList = std::vector<std::unique_ptr<RAZRequest>>;
using RAZRequestCreator = RAZRequest* (*)(int flag);

// Appends the requests of (type, sub-command) to `list` in creation order;
// 1 when at least one was appended, 0 otherwise (no page, closed gate, class
// not registered, or an exception while creating).
int CreateTSRequests(int productMask, int type, int subCmd, RAZRequestList& list);

// One entry of the page table.
struct RAZPageEntry {
    const char* page;  // page name as registered ("%s.aspx" for the named page)
    int variant;       // 1, 2 or 3 for the classes of one page
    int flag;          // constructor flag (-1: none)
};
// The table entries of (type, sub-command), whatever the gate and registration.
std::vector<RAZPageEntry> RAZPageEntries(int type, int subCmd);
// Whether the product mask opens the gate of the type.
bool RAZGateOpen(int productMask, int type);

// Registers the creator of a page's class variant; false when one is already
// registered there.
bool RAZRegisterRequestClass(const char* page, int variant, RAZRequestCreator creator);
// The registered creator, or null.
RAZRequestCreator RAZFindRequestClass(const char* page, int variant);
// Puts `creator` (null: none) in place of a page's class and returns the one
// that was there (for tests that stand in for a page).
RAZRequestCreator RAZReplaceRequestClass(const char* page, int variant, RAZRequestCreator creator);

#define RAZ_REGISTER_CONCAT2(a, b) a##b
#define RAZ_REGISTER_CONCAT(a, b) RAZ_REGISTER_CONCAT2(a, b)

// Registers class `cls` (default constructor) for `page` and `variant`.
#define RAZ_REGISTER_REQUEST(cls, page, variant)                                                   \
    namespace {                                                                                    \
    const bool RAZ_REGISTER_CONCAT(raz_registered_, cls) = RAZRegisterRequestClass(               \
        page, variant, [](int) -> RAZRequest* { return new cls(); });                             \
    }

// Registers class `cls` whose constructor takes the table's flag.
#define RAZ_REGISTER_REQUEST_FLAG(cls, page, variant)                                              \
    namespace {                                                                                    \
    const bool RAZ_REGISTER_CONCAT(raz_registered_, cls) = RAZRegisterRequestClass(               \
        page, variant, [](int flag) -> RAZRequest* { return new cls(flag); });                    \
    }
