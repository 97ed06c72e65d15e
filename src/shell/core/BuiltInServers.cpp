#include "shell/core/BuiltInServers.h"

namespace uvv {

const QStringList& BuiltInWhoisServers() {
    static const QStringList servers = {
        // General and United States.
        QStringLiteral("whois.internic.net"),
        QStringLiteral("whois.iana.org"),
        QStringLiteral("whois.verisign-grs.com"),
        QStringLiteral("whois.arin.net"),
        QStringLiteral("whois.pir.org"),
        QStringLiteral("whois.educause.edu"),
        QStringLiteral("whois.nic.us"),
        // National registries, in the order of their country codes.
        QStringLiteral("whois.auda.org.au"),       // AU
        QStringLiteral("whois.cira.ca"),           // CA
        QStringLiteral("ccwhois.verisign-grs.com"), // CC
        QStringLiteral("whois.nic.ch"),            // CH
        QStringLiteral("whois.nic.ck"),            // CK
        QStringLiteral("whois.nic.cl"),            // CL
        QStringLiteral("whois.denic.de"),          // DE
        QStringLiteral("whois.nic.fr"),            // FR
        QStringLiteral("whois.nic.it"),            // IT
        QStringLiteral("whois.jprs.jp"),           // JP
        QStringLiteral("whois.mx"),                // MX
        QStringLiteral("whois.iis.nu"),            // NU
        QStringLiteral("whois.dns.pl"),            // PL
        QStringLiteral("whois.iis.se"),            // SE
        QStringLiteral("whois.sgnic.sg"),          // SG
        QStringLiteral("whois.twnic.net.tw"),      // TW
        QStringLiteral("whois.nic.uk"),            // UK
        QStringLiteral("whois.registry.net.za"),   // ZA
    };
    return servers;
}

namespace {

QStringList timeServers() {
    struct Group {
        const char* place;
        std::initializer_list<const char*> hosts;
    };
    // United States entries name the state; the others the country.
    const Group groups[] = {
        {"USA, California",
         {"clock.sjc.he.net", "clock.fmt.he.net", "ntp1.net.berkeley.edu",
          "ntp2.net.berkeley.edu", "clock.isc.org"}},
        {"USA, Colorado", {"time-a-b.nist.gov", "time-a-wwv.nist.gov", "utcnist.colorado.edu"}},
        {"USA, District of Columbia", {"tick.usno.navy.mil", "tock.usno.navy.mil"}},
        {"USA, Delaware", {"ntp.udel.edu"}},
        {"USA, Massachusetts", {"time.mit.edu", "ntp.harvard.edu"}},
        {"USA, Missouri", {"ntp.wustl.edu"}},
        {"USA, North Carolina", {"ntp.ncsu.edu"}},
        {"USA, Ohio", {"ntp.osu.edu"}},
        {"USA, Pennsylvania", {"ntp.psu.edu", "ntp.cmu.edu"}},
        {"USA, Texas", {"ntp.utexas.edu"}},
        {"Australia",
         {"ntp.measurement.gov.au", "ntp.monash.edu.au", "ntp.adelaide.edu.au", "ntp.uq.edu.au",
          "ntp.unimelb.edu.au"}},
        {"Canada", {"time.nrc.ca", "time.chu.nrc.ca"}},
        {"Switzerland", {"ntp.metas.ch"}},
        {"Germany",
         {"ptbtime1.ptb.de", "ptbtime2.ptb.de", "ptbtime3.ptb.de", "ptbtime4.ptb.de",
          "time.fu-berlin.de", "ntp1.fau.de", "ntp2.fau.de", "rustime01.rus.uni-stuttgart.de",
          "ntp1.rrze.uni-erlangen.de", "zeit.fu-berlin.de"}},
        {"Hong Kong", {"stdtime.gov.hk"}},
        {"Italy", {"ntp1.inrim.it", "ntp2.inrim.it"}},
        {"Japan", {"ntp.nict.jp", "ntp.jst.mfeed.ad.jp"}},
        {"Mexico", {"cronos.cenam.mx"}},
        {"Netherlands", {"ntp.time.nl"}},
        {"Poland", {"tempus1.gum.gov.pl"}},
        {"Sweden", {"ntp1.sp.se", "ntp2.sp.se"}},
        {"United Kingdom", {"ntp1.npl.co.uk"}},
    };
    QStringList list;
    for (const Group& g : groups) {
        for (const char* host : g.hosts) {
            list << QStringLiteral("(%1) %2").arg(QLatin1String(g.place), QLatin1String(host));
        }
    }
    return list;
}

}  // namespace

const QStringList& BuiltInTimeServers() {
    static const QStringList servers = timeServers();
    return servers;
}

}  // namespace uvv
