#ifndef SIMHANDLER_H
#define SIMHANDLER_H

#include "sim/SimMessage.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class SimServer;

// A request as a handler sees it: the parsed message plus who sent it.
struct SimRequest : SimMessage
{
    int clientId = 0;      // stable per connection
    std::string user;      // account the connection logged in with; empty before login
};

// What the server does with a request a handler took.
struct SimReply
{
    // 200 "OK", 400 "FAILED", or 0 to send no answer at all.
    int status = 200;
    std::string body;
    // Whole messages (see SimText) sent to the requesting client before and after the answer.
    std::vector<std::string> pushBefore;
    std::vector<std::string> pushAfter;
    // Whole messages sent after the answer to every logged-in client, the requester included.
    std::vector<std::string> broadcastAfter;
};

// Extension point of the simulated server. The server itself answers LOGIN and ONLINE, and
// refuses every other request before a login. Other requests go to the handlers in the order they
// were added until one returns true; a GetSystemTime no handler took gets the built-in answer, and
// any other request no handler takes is answered "400 FAILED". Handlers run on the server's own thread, one request
// at a time, so a handler needs no lock for its own tables unless tests read them directly.
class SimHandler
{
public:
    virtual ~SimHandler() = default;

    // Called once when the handler is added.
    virtual void attach(SimServer *server) { m_server = server; }
    // True when this handler took the request and filled `reply`.
    virtual bool handle(const SimRequest &request, SimReply &reply) = 0;
    // Called after a client's login was accepted (and answered); may queue messages for it.
    virtual void onLogin(int clientId, const std::string &user, std::vector<std::string> &pushes)
    {
        (void)clientId;
        (void)user;
        (void)pushes;
    }

protected:
    SimServer *m_server = nullptr;
};

// A handler made of one function, for small scripted answers.
class SimFunctionHandler : public SimHandler
{
public:
    using Function = std::function<bool(const SimRequest &, SimReply &)>;
    explicit SimFunctionHandler(Function function) : m_function(std::move(function)) {}
    bool handle(const SimRequest &request, SimReply &reply) override
    {
        return m_function && m_function(request, reply);
    }

private:
    Function m_function;
};

#endif // SIMHANDLER_H
