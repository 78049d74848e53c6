/*
 * Turns a connect string as an import keeps it into what the driver manager is given, dropping a
 * leading "ODBC;" matched without case.
 */
#include "platform/Odbc.h"

#include <algorithm>
#include <cctype>

namespace varnel {

std::string OdbcDriverConnectString(std::string_view connect)
{
    constexpr std::string_view kPrefix = "ODBC;";
    const bool prefixed = connect.size() >= kPrefix.size() &&
                          std::ranges::equal(connect.substr(0, kPrefix.size()), kPrefix, [](unsigned char a, unsigned char b) {
                              return std::toupper(a) == b;
                          });
    return std::string(prefixed ? connect.substr(kPrefix.size()) : connect);
}

}  // namespace varnel
