#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace uvv {

// The presentation text of a record's data field by field, as ldns writes it (ldns_rr2str), for
// the data of the given type: "0 5 5060 www.example.test." is the four fields of an SRV record.
// An SVCB or HTTPS record gives its priority, its target and then one field per service
// parameter. Nothing when the bytes do not decode as the type's data (a field cut short, bytes
// left over).
std::optional<QStringList> PresentationFields(int type, const QByteArray& rdata);

// RFC 3597's text of data of an unknown type: "\# " + the length + " " + lower-case hex ("\# 0"
// for none).
QString GenericDataText(const QByteArray& rdata);

}  // namespace uvv
