// Other databases reached through the system's ODBC driver manager: the data sources it knows, a
// connection by connect string, what kind of object a name is, and a query's rows one at a time with
// their columns' names and kinds. Values come as the driver hands them over; text is bytes, never
// converted (which code page a source holds is the source's business).
#pragma once

#include "platform/Result.h"
#include "platform/SqlValue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

struct OdbcDataSource {
    std::string name;
    std::string description;  // the driver's name for it
};

enum class OdbcColumnKind { Integer, Real, Text, Binary, Other };

struct OdbcColumn {
    std::string name;
    OdbcColumnKind kind = OdbcColumnKind::Other;
};

// The rows of one query, read in the order the source gives them. Lives no longer than its connection.
class IOdbcRows {
public:
    virtual ~IOdbcRows() = default;
    virtual const std::vector<OdbcColumn>& Columns() const = 0;
    // The next row's values by column; false once the rows are done. A value in a column of numbers
    // that does not read as one comes as its text.
    virtual Result<bool> Next(std::vector<SqlValue>& row) = 0;
};

class IOdbcConnection {
public:
    virtual ~IOdbcConnection() = default;
    // What the source says a table of that name is ("TABLE", "VIEW", "SYSTEM TABLE", ...), the name
    // compared without case; NotFound when it has nothing of that name.
    virtual Result<std::string> GetTableType(const std::string& table) = 0;
    virtual Result<std::unique_ptr<IOdbcRows>> Query(const std::string& sql) = 0;
    // The name quoted for the source's SQL.
    virtual std::string QuoteName(std::string_view name) const = 0;
};

class IOdbc {
public:
    // A text or binary value larger than this comes from no database row a store could mean: the read
    // fails rather than fill memory.
    static constexpr std::size_t kValueLimit = std::size_t{1} << 20;

    virtual ~IOdbc() = default;
    virtual Result<std::vector<OdbcDataSource>> GetDataSources() = 0;
    // `connect` as a database import keeps it: "ODBC;" (which is dropped) and the attributes, such as
    // "ODBC;DSN=Host;UID=shop". Fails with the driver manager's own text.
    virtual Result<std::unique_ptr<IOdbcConnection>> Connect(const std::string& connect) = 0;
};

// The system's driver manager; where the build has none, every call fails as unsupported.
IOdbc& SystemOdbc();

// The connect string the driver manager is given: `connect` without a leading "ODBC;" (any case).
std::string OdbcDriverConnectString(std::string_view connect);

}  // namespace varnel
