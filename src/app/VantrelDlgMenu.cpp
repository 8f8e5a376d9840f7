// The main window's menu: login items, the settings dialogs and option
// toggles, the greyed import/export popup, the tools and help items.

#include "VantrelDlg.h"

#include "AboutDlg.h"
#include "ComboBox2.h"
#include "DlgBrowserImport.h"
#include "DlgDownSet.h"
#include "DlgSaveSet.h"
#include "LogPane.h"
#include "PathRules.h"
#include "core/Hosts.h"
#include "core/Messages.h"
#include "core/SiteSettings.h"
#include "core/SiteTable.h"
#include "core/SoftData.h"
#include "core/VantrelCore.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>

namespace {

// The custom login: the user types (or has copied) the address of any site.
constexpr LoginItem kCustomLogin = {UiText::kLoginCustom, "", 0};

} // namespace

void CVantrelDlg::BuildMenu()
{
    QMenuBar *bar = menuBar();
    auto add = [this](QMenu *menu, MenuItem item, const char *text) {
        QAction *action = menu->addAction(Msg(text));
        m_menuActions.insert(item, action);
        return action;
    };
    auto addLogin = [this](QMenu *menu, const LoginItem &item) {
        QAction *action = menu->addAction(Msg(item.text));
        m_loginActions.insert(Msg(item.text), action);
        connect(action, &QAction::triggered, this, [this, item] { OnLogin(item); });
        return action;
    };

    QMenu *login = bar->addMenu(Msg(UiText::kMenuLogin));
    const QList<LoginItem> logins = LoginItems();
    for (const LoginItem &item : logins)
        addLogin(login, item);
    m_menuActions.insert(MenuItem::CustomLogin, addLogin(login, kCustomLogin));
    login->addSeparator();
    connect(login->addAction(Msg(UiText::kImportFromBrowser)), &QAction::triggered, this, [this] {
        CDlgBrowserImport dialog(this);
        dialog.exec();
    });

    m_settingsMenu = bar->addMenu(Msg(UiText::kMenuSettings));
    connect(add(m_settingsMenu, MenuItem::DownSet, UiText::kDownSetItem), &QAction::triggered, this,
            &CVantrelDlg::OnDownSet);
    connect(add(m_settingsMenu, MenuItem::SaveSet, UiText::kSaveSetItem), &QAction::triggered, this,
            &CVantrelDlg::OnSaveSet);
    for (const OptionItem &item : OptionItems()) {
        if (item.bit == OPT_YUPOO_BIG || item.bit == OPT_SKIP_DOWNLOADED)
            m_settingsMenu->addSeparator();
        QAction *action = m_settingsMenu->addAction(Msg(item.text));
        action->setCheckable(true);
        m_optionActions.insert(item.bit, action);
        const quint16 bit = item.bit;
        connect(action, &QAction::triggered, this, [this, bit] { OnToggleOption(bit); });
    }
    connect(m_settingsMenu, &QMenu::aboutToShow, this, &CVantrelDlg::UpdateSettingsMenu);

    // Kept for its look; nothing acts on these items.
    QMenu *io = bar->addMenu(Msg(UiText::kMenuImportExport));
    add(io, MenuItem::ExportDownloadFile, UiText::kExportDownloadFile);
    add(io, MenuItem::ExportThunderList, UiText::kExportThunderList);
    add(io, MenuItem::ImportDownloadFile, UiText::kImportDownloadFile);
    io->menuAction()->setEnabled(false);

    // The tool and help pages have no address here: their items are shown
    // greyed rather than doing nothing when clicked.
    QMenu *tools = bar->addMenu(Msg(UiText::kMenuTools));
    add(tools, MenuItem::FileTool, UiText::kFileTool)->setEnabled(false);
    m_logAction = tools->addAction(Msg(UiText::kLogItem));
    m_logAction->setCheckable(true);
    m_logAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m_logAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_logAction); // the shortcut works while the menu is closed
    connect(m_logAction, &QAction::toggled, this, [this](bool shown) { m_logPane->setVisible(shown); });

    QAction *blank = bar->addAction(QStringLiteral("    "));
    blank->setEnabled(false);

    QMenu *help = bar->addMenu(Msg(UiText::kMenuHelp));
    add(help, MenuItem::Usage, UiText::kUsage)->setEnabled(false);
    add(help, MenuItem::Feedback, UiText::kFeedback)->setEnabled(false);
    add(help, MenuItem::Enquiry, UiText::kEnquiry)->setEnabled(false);
    help->addSeparator();
    connect(add(help, MenuItem::About, UiText::kVersionInfo), &QAction::triggered, this, &CVantrelDlg::ShowAbout);
}

void CVantrelDlg::UpdateSettingsMenu()
{
    const int site = m_core->m_nListType;
    const quint16 options = m_core->SoftDataSnapshot().Options(site);
    for (auto it = m_optionActions.cbegin(); it != m_optionActions.cend(); ++it) {
        // With an option word of 0x0005, the item for bit 0x0004 is ticked and the one for 0x0002
        // is not.
        it.value()->setChecked((options & it.key()) != 0);
        // An option not offered for the site still shows its stored mark, only greyed.
        it.value()->setEnabled(OptionOffered(it.key(), site));
    }
}

void CVantrelDlg::OnToggleOption(quint16 bit)
{
    const int site = m_core->m_nListType;
    m_core->ModifySoftData([site, bit](SoftData &data) { data.ToggleOption(site, bit); });
    // Qt has already flipped the clicked mark by itself; reading the stored word back makes the
    // menu show what was really kept.
    UpdateSettingsMenu();
}

void CVantrelDlg::OnDownSet()
{
    // Read once, before the dialog: exec() runs an event loop, and the result must go to the site
    // whose values were shown.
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
        // The option word is read inside the callback, from the data being changed, so an option
        // altered while the dialog was open is not overwritten by an older copy.
        SaveSet set = chosen;
        set.wOptions = data.GetSaveSet(site).wOptions;
        data.SetSaveSet(site, set);
    });
}

void CVantrelDlg::OnLogin(const LoginItem &item)
{
    // The item's page is opened as it stands, except for Qzone, whose address is built from the
    // input box and sub-type as they are at the click.
    QString page = QString::fromUtf8(item.page);
    // The Qzone login opens the typed user's space.
    if (page == QLatin1String(LoginPage::kQzone))
        page = QzoneLoginAddress(page, m_input->currentText(), m_qqSub->currentIndex());
    OpenLoginBrowser(page);
}

void CVantrelDlg::ShowAbout()
{
    CAboutDlg about(m_core->WorkDir(), this);
    about.exec();
}
