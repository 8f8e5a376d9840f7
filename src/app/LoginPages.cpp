/*
 * Holds the login menu as one constant table, which LoginItems copies out in menu order and
 * FindLoginItem searches by command number.
 */
#include "LoginPages.h"

#include "core/Messages.h"

#include "core/Hosts.h"

namespace {

// Command numbers must stay distinct, as the search stops at the first match.
constexpr LoginItem kItems[] = {
    {kLoginQzoneCommand, UiText::kLoginQzone, LoginPage::kQzone},
    {32782, UiText::kLoginTencentWeibo, LoginPage::kTencentWeibo},
    {32789, UiText::kLoginBaidu, LoginPage::kBaidu},
    {32790, UiText::kLoginNetease, LoginPage::kNetease},
    {32791, UiText::kLoginRenren, LoginPage::kRenren},
    {32792, UiText::kLoginYupoo, LoginPage::kYupoo},
    {32793, UiText::kLoginMoko, LoginPage::kMoko},
    {32794, UiText::kLoginWeibo, LoginPage::kWeibo},
    {32803, UiText::kLoginTaobao, LoginPage::kTaobao},
    {32813, UiText::kLogin56, LoginPage::k56},
    {32815, UiText::kLoginHupu, LoginPage::kHupu},
    // The user types (or has copied) the address of any site.
    {32795, UiText::kLoginCustom, ""},
};

} // namespace

QList<LoginItem> LoginItems()
{
    return QList<LoginItem>(std::begin(kItems), std::end(kItems));
}

const LoginItem *FindLoginItem(int command)
{
    // Iterates by reference: the returned pointer leads into the static table and stays valid for
    // the whole run.
    for (const LoginItem &item : kItems) {
        if (item.command == command)
            return &item;
    }
    return nullptr;
}
