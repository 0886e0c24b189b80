#include "core/NxLoginConfig.h"

#include "core/NxIniFile.h"
#include "core/NxLoginNetHandle.h"
#include "core/NxManageCenter.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdlib>

namespace {
NxLoginConfig* loginConfig = nullptr;
const char* const section = "Setting";

void readText(NxIniFile* doc, const char* key, std::string& out)
{
    const char* value = doc->get(section, key, nullptr);
    if (value)
        out = value;
}

void readInt(NxIniFile* doc, const char* key, int& out)
{
    const char* value = doc->get(section, key, nullptr);
    if (value)
        out = std::atoi(value);
}

// True when the document holds a value for key that differs from text.
bool differs(NxIniFile* doc, const char* key, const std::string& text)
{
    const char* value = doc->get(section, key, nullptr);
    return value && text != value;
}
}

NxLoginConfig::NxLoginConfig(const std::string& path)
    : m_path(path)
{
    NxIniStore::instance().load(path.c_str());
    load();
}

NxLoginConfig* NxLoginConfig::instance()
{
    return loginConfig;
}

void NxLoginConfig::setInstance(NxLoginConfig* config)
{
    loginConfig = config;
}

void NxLoginConfig::load()
{
    NxIniStore& store = NxIniStore::instance();
    NxIniFile* doc = store.lockDocument();
    readText(doc, "User", m_user);
    readText(doc, "Passwd", m_password);
    readText(doc, "ServerIp", m_serverIp);
    readInt(doc, "ServerPort", m_serverPort);
    readText(doc, "FtpUser", m_ftpUser);
    readText(doc, "FtpPasswd", m_ftpPassword);
    readInt(doc, "FtpPort", m_ftpPort);
    store.unlockDocument(doc);
}

void NxLoginConfig::save()
{
    NxIniStore& store = NxIniStore::instance();
    NxIniFile* doc = store.lockDocument();
    const bool rewrite = differs(doc, "ServerIp", m_serverIp) || differs(doc, "User", m_user);
    doc->setText(section, "ServerIp", m_serverIp.c_str());
    doc->setInt(section, "ServerPort", m_serverPort);
    doc->setText(section, "User", m_user.c_str());
    if (rewrite)
        doc->write(m_path.c_str());
    store.unlockDocument(doc);
}

bool NxLoginConfig::isLoginRefused() const
{
    return m_center && m_center->loginResult() == NxLoginNetHandle::Refused;
}

int NxLoginConfig::connectAndLogin()
{
    if (!m_center)
        return -1;
    // A name or password the login record cannot hold is refused before connecting, so the
    // login never goes on with an empty or the previous name.
    if (m_center->setUser(m_user, m_password) != 0)
        return -1;
    m_center->setServer(m_serverIp, m_serverPort);
    // start() joins the previous attempt's thread and resets its state, so a retry after a
    // refusal never reads the old result.
    m_center->start();
    for (;;) {
        QThread::msleep(100);
        // Keep the windows painting and queued signals flowing during a wait that may last up
        // to the 300 s login silence limit; user input stays queued until the login has ended.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const int state = m_center->state();
        if (state == NxNetManage::StateOnline)
            return 0;
        if (state == NxNetManage::StateClosed)
            return -1;
        if (m_center->loginResult() == NxLoginNetHandle::Refused)
            return -1;
    }
}
