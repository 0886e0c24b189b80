#pragma once

#include <string>

class NxManageCenter;

// The login settings of config.ini (section Setting): read when the login dialog opens, saved
// at each login. The password is never stored.
class NxLoginConfig
{
public:
    explicit NxLoginConfig(const std::string& path);

    // The process-wide object, created by the login dialog; null before.
    static NxLoginConfig* instance();
    static void setInstance(NxLoginConfig* config);

    void load();
    // Stores address, port and user in the document; rewrites the file only when the stored
    // address or user differs (a missing key counts as no difference).
    void save();

    std::string serverIp() const { return m_serverIp; }
    std::string user() const { return m_user; }
    int serverPort() const { return m_serverPort; }
    std::string path() const { return m_path; }

    void setServerIp(const std::string& ip) { m_serverIp = ip; }
    void setUser(const std::string& user) { m_user = user; }
    void setPassword(const std::string& password) { m_password = password; }
    void setServerPort(int port) { m_serverPort = port; }

    // The centre the login runs on.
    void setCenter(NxManageCenter* center) { m_center = center; }
    NxManageCenter* center() const { return m_center; }

    // True when the centre's last login was refused.
    bool isLoginRefused() const;
    // Hands address, port, user and password to the centre, starts a fresh receive thread and
    // waits, polling every 100 ms, until online (0) or closed or refused (-1). The wait
    // processes pending events other than user input, so windows keep repainting. A user name
    // or password the login record cannot hold fails at once (-1), before anything is sent.
    int connectAndLogin();

private:
    std::string m_path;
    std::string m_user;
    std::string m_password;
    std::string m_serverIp;
    int m_serverPort = 0;
    std::string m_ftpUser;
    std::string m_ftpPassword;
    std::string m_backup1 = "Backup";
    std::string m_backup2 = "Backup";
    int m_ftpPort = 0;
    NxManageCenter* m_center = nullptr;
};
