// The main window's menu 129: login items, the settings dialogs and option
// toggles, the greyed import/export popup, the tools and help items.

#include "VantrelDlg.h"

#include "AboutDlg.h"
#include "ComboBox2.h"
#include "DlgDownSet.h"
#include "DlgSaveSet.h"
#include "LoginPages.h"
#include "PathRules.h"
#include "core/Messages.h"

#include "core/Catalogue.h"
#include "core/SoftData.h"
#include "core/VantrelCore.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>

namespace {

struct OptionItem {
    int command;
    const char *text;
    quint16 bit;
};

constexpr OptionItem kOptionItems[] = {
    {32774, UiText::kOptSkipDownloaded, OPT_SKIP_DOWNLOADED},
    {32799, UiText::kOptFixOrder, OPT_FIX_ORDER},
    {32800, UiText::kOptFixFormat, OPT_FIX_FORMAT},
    {32804, UiText::kOptSourceNameFile, OPT_SOURCE_NAME_FILE},
    {32802, UiText::kOptThunderListOnly, OPT_THUNDER_LIST_ONLY},
    {32812, UiText::kOptOpenFolder, OPT_OPEN_FOLDER},
    {32776, UiText::kOptYupooBig, OPT_YUPOO_BIG},
    {32808, UiText::kOptShopMainOnly, OPT_SHOP_MAIN_ONLY},
    {32814, UiText::kOptShopDescOnly, OPT_SHOP_DESC_ONLY},
};

// Site types whose own options are the only ones offered for them.
constexpr int kYupooSite = 7;
constexpr int kShopSite = 11;

bool OptionEnabled(quint16 bit, int site)
{
    if (bit == OPT_YUPOO_BIG)
        return site == kYupooSite;
    if (bit == OPT_SHOP_MAIN_ONLY || bit == OPT_SHOP_DESC_ONLY)
        return site == kShopSite;
    return true;
}

} // namespace

void CVantrelDlg::BuildMenu()
{
    QMenuBar *bar = menuBar();
    auto add = [this](QMenu *menu, int command, const char *text) {
        QAction *action = menu->addAction(Msg(text));
        m_commands.insert(command, action);
        return action;
    };

    QMenu *login = bar->addMenu(Msg(UiText::kMenuLogin));
    const QList<LoginItem> logins = LoginItems();
    for (const LoginItem &item : logins) {
        const int command = item.command;
        connect(add(login, command, item.text), &QAction::triggered, this,
                [this, command] { OnLoginCommand(command); });
    }

    m_settingsMenu = bar->addMenu(Msg(UiText::kMenuSettings));
    connect(add(m_settingsMenu, 32778, UiText::kDownSetItem), &QAction::triggered, this, &CVantrelDlg::OnDownSet);
    connect(add(m_settingsMenu, 32779, UiText::kSaveSetItem), &QAction::triggered, this, &CVantrelDlg::OnSaveSet);
    for (const OptionItem &item : kOptionItems) {
        if (item.bit == OPT_YUPOO_BIG || item.bit == OPT_SKIP_DOWNLOADED)
            m_settingsMenu->addSeparator();
        QAction *action = add(m_settingsMenu, item.command, item.text);
        action->setCheckable(true);
        m_optionActions.insert(item.bit, action);
        const quint16 bit = item.bit;
        connect(action, &QAction::triggered, this, [this, bit] { OnToggleOption(bit); });
    }
    connect(m_settingsMenu, &QMenu::aboutToShow, this, &CVantrelDlg::UpdateSettingsMenu);

    // Kept for its look; nothing acts on these items.
    QMenu *io = bar->addMenu(Msg(UiText::kMenuImportExport));
    add(io, 32809, UiText::kExportDownloadFile);
    add(io, 32810, UiText::kExportThunderList);
    add(io, 32811, UiText::kImportDownloadFile);
    io->menuAction()->setEnabled(false);

    // The tool and help pages have no address here: their items are shown
    // greyed rather than doing nothing when clicked.
    QMenu *tools = bar->addMenu(Msg(UiText::kMenuTools));
    add(tools, 32807, UiText::kFileTool)->setEnabled(false);

    QAction *blank = bar->addAction(QStringLiteral("    "));
    blank->setEnabled(false);

    QMenu *help = bar->addMenu(Msg(UiText::kMenuHelp));
    add(help, 32806, UiText::kUsage)->setEnabled(false);
    add(help, 32772, UiText::kFeedback)->setEnabled(false);
    add(help, 32773, UiText::kEnquiry)->setEnabled(false);
    help->addSeparator();
    connect(add(help, 32775, UiText::kVersionInfo), &QAction::triggered, this, &CVantrelDlg::ShowAbout);
}

void CVantrelDlg::UpdateSettingsMenu()
{
    const int site = m_core->m_nListType;
    const quint16 options = m_core->SoftDataSnapshot().Options(site);
    for (auto it = m_optionActions.cbegin(); it != m_optionActions.cend(); ++it) {
        it.value()->setChecked((options & it.key()) != 0);
        it.value()->setEnabled(OptionEnabled(it.key(), site));
    }
}

void CVantrelDlg::OnToggleOption(quint16 bit)
{
    const int site = m_core->m_nListType;
    m_core->ModifySoftData([site, bit](SoftData &data) { data.ToggleOption(site, bit); });
    UpdateSettingsMenu();
}

void CVantrelDlg::OnDownSet()
{
    const int site = m_core->m_nListType;
    CDlgDownSet dialog(m_core->SoftDataSnapshot().GetDownSet(site), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const DownSet set = dialog.Result();
    m_core->ModifySoftData([site, set](SoftData &data) { data.SetDownSet(site, set); });
}

void CVantrelDlg::OnSaveSet()
{
    const int site = m_core->m_nListType;
    CDlgSaveSet dialog(m_core->SoftDataSnapshot().GetSaveSet(site), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const SaveSet chosen = dialog.Result();
    // The dialog does not edit the option word: the stored one stays.
    m_core->ModifySoftData([site, chosen](SoftData &data) {
        SaveSet set = chosen;
        set.wOptions = data.GetSaveSet(site).wOptions;
        data.SetSaveSet(site, set);
    });
}

void CVantrelDlg::OnLoginCommand(int command)
{
    const LoginItem *item = FindLoginItem(command);
    if (!item)
        return;
    QString page = QString::fromUtf8(item->page);
    if (command == kLoginQzoneCommand)
        page = QzoneLoginAddress(page, m_input->currentText(), m_qqSub->currentIndex());
    OpenLoginBrowser(page);
}

void CVantrelDlg::ShowAbout()
{
    CAboutDlg about(this);
    about.exec();
}
