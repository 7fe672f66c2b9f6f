// The operating system's socket numbers under names of their own, for the socket
// stand-in's implementation.
//
// The platform's socket vocabulary (winsock.h) reuses names that the system headers define
// as macros with other values (SOL_SOCKET, SO_KEEPALIVE, AF_INET6, htons, ...). This header
// includes those system headers once, keeps their values as constants in platform::native,
// and removes the macros, so that the platform's names mean the platform's numbers in every
// file that includes winsock.h. The system's functions stay reachable as ::name.
#pragma once

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace platform::native {

constexpr int kAfInet = AF_INET;
constexpr int kAfInet6 = AF_INET6;
constexpr int kAfUnspec = AF_UNSPEC;
constexpr int kSolSocket = SOL_SOCKET;
constexpr int kSoReuseAddr = SO_REUSEADDR;
constexpr int kSoKeepAlive = SO_KEEPALIVE;
constexpr int kSoLinger = SO_LINGER;
constexpr int kSoOobInline = SO_OOBINLINE;
constexpr int kSoSndBuf = SO_SNDBUF;
constexpr int kSoRcvBuf = SO_RCVBUF;
constexpr int kSoError = SO_ERROR;
constexpr int kSoType = SO_TYPE;
constexpr int kTcpNoDelay = TCP_NODELAY;
constexpr int kTcpUserTimeout = TCP_USER_TIMEOUT;
constexpr int kIpv6V6Only = IPV6_V6ONLY;
constexpr int kMsgOob = MSG_OOB;
constexpr int kMsgPeek = MSG_PEEK;
// AI_PASSIVE, AI_CANONNAME and AI_NUMERICHOST have the platform's values here too, so
// their macros stay and serve both sides.
static_assert(AI_PASSIVE == 0x01 && AI_CANONNAME == 0x02 && AI_NUMERICHOST == 0x04);
constexpr int kAiPassive = AI_PASSIVE;
constexpr int kAiCanonName = AI_CANONNAME;
constexpr int kAiNumericHost = AI_NUMERICHOST;
constexpr int kNiNameReqd = NI_NAMEREQD;
constexpr int kNiNumericHost = NI_NUMERICHOST;
constexpr int kNiNumericServ = NI_NUMERICSERV;

}  // namespace platform::native

#undef AF_INET
#undef AF_INET6
#undef AF_UNSPEC
#undef SOL_SOCKET
#undef SO_REUSEADDR
#undef SO_KEEPALIVE
#undef SO_LINGER
#undef SO_OOBINLINE
#undef SO_SNDBUF
#undef SO_RCVBUF
#undef SO_ERROR
#undef SO_TYPE
#undef TCP_NODELAY
#undef IPV6_V6ONLY
#undef INADDR_ANY
#undef INADDR_NONE
#undef NI_NAMEREQD
#undef NI_NUMERICHOST
#undef NI_NUMERICSERV
#undef NI_MAXHOST
#undef NI_MAXSERV
#undef htons
#undef ntohs
#undef htonl
#undef ntohl
