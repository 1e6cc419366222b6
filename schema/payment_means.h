#pragma once
#include <string_view>
// The payment means the program itself writes to the money ledger (csm_collect.paycode):
// built-in rows of csm_paytype (sysflag 1) that the maintenance window shows but no centre
// may reuse, change or delete, and that the cash desk offers by itself rather than as a
// centre's own means.
struct BuiltInPaymentMeans {
    const char *code;
    const char *name;  // UTF-8
    // A member card's means: every ledger payment by it names the member (cardcode).
    bool memberCard;
};

inline constexpr BuiltInPaymentMeans BuiltInPaymentMeansList[] = {
    {"0", "现金", false},
    {"1", "银行卡", false},
    {"2", "信用卡", false},
    {"3", "储值卡", true},
    {"4", "计次卡", true},
};

// The built-in means of a ledger code; null for a centre's own type.
inline const BuiltInPaymentMeans *BuiltInMeansOf(std::string_view paycode)
{
    for (const BuiltInPaymentMeans &means : BuiltInPaymentMeansList)
        if (paycode == means.code)
            return &means;
    return nullptr;
}
