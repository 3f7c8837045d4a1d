#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace db {

class Engine;
enum class Dialect;

// One term of an ORDER BY clause.
struct OrderTerm
{
    QString expression; // without ASC / DESC
    bool descending = false;
    QString column; // the column's bare name when the term is nothing but a column, else empty
    bool caseless = false; // text ordered without regard to case (see Engine::caselessKey)
};

// One condition of a Select: a text in words both engines read alike, "?" marking its values,
// or an expression matched against a LIKE pattern without regard to case, which each engine
// words its own way (see Engine::caselessMatch).
struct WhereTerm
{
    QString text;
    QString matched; // the expression, for a match
};

// A statement that reads one table's rows, kept as its parts: the columns shown, the condition
// with its bound values and the order, with no join, grouping, DISTINCT, compound or LIMIT. The
// windows build their grids' statements so, and the grid counts and pages them with statements
// of its own made from the parts: it never takes apart a text it was handed. The parts are in
// the words of the connection's engine, except those of a statement given as text (see
// ParseSimpleSelect), which stay in the file's dialect.
struct Select
{
    QString table; // as the statement writes it
    QString tableName; // without quotes or brackets
    QStringList columns{QStringLiteral("*")};
    QList<WhereTerm> conditions; // all must hold; the values in the conditions' order
    QVariantList values;
    QList<OrderTerm> order;
    bool given = false; // taken apart from a text in the file's dialect

    // Every row of a table, by a bare name.
    static Select From(const QString &table, const QStringList &columns = {QStringLiteral("*")});
    // Narrows the rows by one more condition (ANDed with those before) and its values.
    Select &Where(const QString &condition, const QVariantList &values = {});
    // Narrows the rows to those where expression matches the LIKE pattern without regard to
    // case, "\" escaping "%", "_" and itself.
    Select &WhereMatches(const QString &expression, const QString &pattern);
    // Orders by one more term: a column or an expression, its text without regard to case
    // when caseless.
    Select &OrderBy(const QString &expression, bool descending = false, bool caseless = false);

    // The words the parts are in, and the engine that words them on engine's connection.
    Dialect dialect() const;
    const Engine &wordedBy(const Engine &engine) const;

    // The statement as text for engine, to run; in the file's words, to show.
    QString Text(const Engine &engine) const;
    QString Text() const;
    // The statement that counts the rows, with the same values.
    QString CountText(const Engine &engine) const;
    QString ColumnList() const { return columns.join(QStringLiteral(", ")); }
    // The conditions as one, each in parentheses when there are several; empty for none.
    QString Condition(const Engine &engine) const;
};

// The statement without the blanks and semicolons that may end it.
QString WithoutStatementEnd(const QString &sql);

// The statement in parentheses, to be read as a table.
QString Subquery(const QString &sql);

// A statement given as text (a record source the program takes as written) taken apart, once,
// when it has the form of a Select and uses no parameters but plain "?" marks, all of them in
// the condition; nullopt when it cannot be taken apart safely.
std::optional<Select> ParseSimpleSelect(const QString &sql, const QVariantList &values = {});

// The statement that counts the rows of a record source given as text, with the same bound
// values: the Select's own count when it has that form (no ordering to redo),
// "SELECT count(*) FROM (<sql>)" for anything else.
QString CountStatement(const QString &sql);

} // namespace db
