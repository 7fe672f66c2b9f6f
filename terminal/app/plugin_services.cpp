// The plug-ins' services: names, sockets with their firewalls, and the table.
#include "terminal/app/plugin_services.h"

#include <string>

#include "foundation/report.h"
#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/firewall_config.h"
#include "linkdesk/config/firewall_config_store.h"
#include "net/completion_port_socket.h"
#include "net/hostname_resolver.h"
#include "net/internet_address.h"
#include "net/proxy_factory.h"
#include "net/socket_thread.h"
#include "ondrel/messages.h"
#include "profile/profile_store.h"
#include "terminal/app/process_objects.h"
#include "terminal/app/report_routing.h"
#include "terminal/session/connection/term_stream.h"

namespace {

// The types that a proxy serves (1-6): generic, SOCKS 4, SOCKS 5 with and without a user,
// HTTP with and without basic authentication.
constexpr int kFirstProxyType = 1;
// Both ends are included: a kind of 0 or 7 is refused before any socket is made.
constexpr int kLastProxyType = 6;

// The credentials the user chose to keep while the socket was built are saved with the
// definition.
net::ISocket* MakeProxySocket(FirewallConfig* firewall, net::ISocket* inner) {
    net::ISocket* socket = net::CreateProxySocket(firewall, inner);
    // Done whether or not a proxy came back, so what the user chose to keep also survives a failed
    // set-up.
    if (firewall != nullptr) {
        SaveKeptFirewallCredentials(*firewall);
    }
    return socket;
}

// Hands out a reference to one static variable, which lets the setter and the socket code share
// it; it holds the default from the first use.
ProxySocketFactory& ProxyFactory() {
    static ProxySocketFactory factory = &MakeProxySocket;
    return factory;
}

// The report to the calling thread's router and, as one line, to the connection.
void Tell(TermStream* diagnostics, YReportMessageParams& report, bool shown) {
    if (diagnostics != nullptr) {
        std::u16string line = report.GetSingleLineText();
        line += u"\r\n";
        // The text goes in as an insert, not as the format, so a percent sign in a firewall's name
        // is not read as a placeholder.
        diagnostics->WriteDiagnostic(1, u"%1", {line.c_str()});
    }
    if (shown) {
        ReportMessage(0, report);
    }
}

// Gives null in every case, so a caller can return its result directly as the missing socket. The
// inserts must come in the order in which the message numbers them.
net::ISocket* Refuse(TermStream* diagnostics, platform::DWORD code,
                     std::initializer_list<YUnicodeString> inserts) {
    YReportMessageParams report(code);
    for (const YUnicodeString& insert : inserts) {
        report.AddInsert(insert);
    }
    Tell(diagnostics, report, true);
    return nullptr;
}

}  // namespace

const char16_t* GetAppName() {
    return u"Ondrel";
}

const char16_t* GetVersionText() {
    // Built on the first call and kept, so the returned pointer stays good for later callers. The
    // empty fourth insert adds nothing in front of "build": the numbers 6, 1, 4 and 489 give
    // "6.1.4 (build 489)".
    static const YUnicodeString text = [] {
        YUnicodeString formatted;
        formatted.Format(u"%1!d!.%2!d!.%3!d! (%4!s!build %5!d!)", kVersionMajor, kVersionMinor,
                         kVersionPatch, u"", kVersionBuild);
        return formatted;
    }();
    return text;
}

// Null brings the default back, and the earlier factory is returned so that a caller can restore
// it when done.
ProxySocketFactory SetProxySocketFactory(ProxySocketFactory factory) {
    const ProxySocketFactory previous = ProxyFactory();
    ProxyFactory() = factory != nullptr ? factory : &MakeProxySocket;
    return previous;
}

// Needs the process services with a running pool, because the socket is tied to the pool's
// completion port for its whole life.
net::ISocket* CreateSocket() {
    ProcessServices* services = GetProcessServices();
    if (services == nullptr || !services->threadPool.IsValid() ||
        services->threadPool->GetCompletionPort() == nullptr) {
        return nullptr;
    }
    return new net::YCompletionPortSocket(services->threadPool->GetCompletionPort(),
                                          net::YCompletionPortSocketThread::Instance());
}

// Settles the definition, its type and the plain socket in that order, and only then builds the
// proxy. Past the "None" case, a step that fails returns null and not the plain socket, which
// would connect around the firewall.
net::ISocket* CreateFirewallSocket(ConnectConfig* config, TermStream* diagnostics) {
    if (config == nullptr) {
        return nullptr;
    }
    const YUnicodeString asked = config->GetFirewallName();
    YUnknownPointer<FirewallConfig> firewall;
    firewall.Attach(config->GetFirewall());
    // The name is compared as well, ignoring case, so a definition that came back under another
    // name is refused instead of quietly used: asking for "office" accepts "Office" but not
    // "None".
    if (!firewall.IsValid() || firewall->GetFirewallName().CompareNoCase(asked) != 0) {
        return Refuse(diagnostics, OND_E_FIREWALL_NOT_FOUND, {asked});
    }
    const YUnicodeString type = firewall->GetFirewallType();
    if (type.CompareNoCase(u"None") == 0) {
        return CreateSocket();
    }
    const int kind = firewall->GetIntFirewallType();
    if (kind < kFirstProxyType || kind > kLastProxyType) {
        const YUnicodeString shown = firewall->GetFirewallTypeDisplayName();
        // The display name is preferred in the report; the stored type stands in when there is
        // none.
        return Refuse(diagnostics, OND_E_FIREWALL_TYPE_UNSUPPORTED,
                      {asked, shown.IsEmpty() ? type : shown});
    }
    // This pointer gives its reference back on every return, also when the proxy fails. A proxy
    // that goes on using the inner socket therefore has to hold a reference of its own.
    YUnknownPointer<net::ISocket> plain;
    plain.Attach(CreateSocket());
    if (!plain.IsValid()) {
        return nullptr;
    }
    const YUnicodeString address = net::FormatHostPort(
        YUnicodeString(firewall->GetFirewallHostname()), firewall->GetFirewallPort());
    net::ISocket* proxy = ProxyFactory()(firewall.Get(), plain.Get());
    if (proxy == nullptr) {
        return Refuse(diagnostics, OND_E_FIREWALL_NOT_INITIALIZED, {asked, type + u" " + address});
    }
    YReportMessageParams notice(OND_I_FIREWALL_INITIALIZING);
    notice.AddInsert(type);
    notice.AddInsert(address);
    // Progress only: it goes to the connection's output and not to the report router, as nothing
    // has failed.
    Tell(diagnostics, notice, false);
    return proxy;
}

// Enters only the services that exist at this moment, and the table is not refilled later. The
// process services must therefore be in place, with dispatcher and pool set, before the table is
// built.
PluginServicesTable::PluginServicesTable() {
    table_.GetProfileStoreFactory = &GetProfileStoreFactory;
    table_.GetReportMessageRouter = &GetCallingThreadReportRouter;
    table_.createFirewallSocket = reinterpret_cast<void*>(&CreateFirewallSocket);
    table_.createSocket = reinterpret_cast<void*>(&CreateSocket);
    table_.GetAppName = &GetAppName;
    table_.GetVersionText = &GetVersionText;
    // Comes with the table's own reference.
    table_.hostnameResolver = net::GetHostnameResolver();
    if (ProcessServices* services = GetProcessServices()) {
        if (services->dispatcher.IsValid()) {
            // The table stores bare pointers, so the reference is taken by hand here and matched
            // by the release in the destructor.
            services->dispatcher->AddRef();
            table_.deferredProcedureDispatcher = services->dispatcher.Get();
        }
        if (services->threadPool.IsValid()) {
            services->threadPool->AddRef();
            table_.threadPool = services->threadPool.Get();
        }
    }
}

// Entries that were not filled are skipped. The casts give the list one element type, as the
// services have different classes.
PluginServicesTable::~PluginServicesTable() {
    for (platform::IUnknown* service :
         {table_.reserved, static_cast<platform::IUnknown*>(table_.threadPool),
          static_cast<platform::IUnknown*>(table_.deferredProcedureDispatcher),
          static_cast<platform::IUnknown*>(table_.hostnameResolver)}) {
        if (service != nullptr) {
            service->Release();
        }
    }
}
