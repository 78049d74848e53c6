// IOdbc for a build without an ODBC driver manager: nothing can be listed or reached.
#include "platform/Odbc.h"

namespace varnel {
namespace {

Error NoDriverManager()
{
    return MakeError(Errc::Unsupported, "ODBC data sources cannot be read: this build of Varnel has no ODBC driver manager.");
}

class NoOdbc final : public IOdbc {
public:
    Result<std::vector<OdbcDataSource>> GetDataSources() override { return NoDriverManager(); }
    Result<std::unique_ptr<IOdbcConnection>> Connect(const std::string&) override { return NoDriverManager(); }
};

}  // namespace

IOdbc& SystemOdbc()
{
    static NoOdbc odbc;
    return odbc;
}

}  // namespace varnel
