/*
 * Builds the fake clients that the scheduler asks for, and wires the fixture's document and
 * scheduler to its fakes.
 */
#include "tests/fakes/UpdateFakes.h"

namespace tickora {

std::unique_ptr<CUpdateClient> FakeClientFactory::CreateClient(CUpdateScheduler& s)
{
    scheduler = &s;
    auto client = std::make_unique<FakeUpdateClient>();
    // The factory's onStart is looked up when a request starts, so a test may set it after the
    // client was made. The batch must not be empty, as front() needs a symbol.
    client->onStart = [this, &s](FakeUpdateClient& c) {
        c.m_pServer = s.ServerForSymbol(c.RequestSymbols().front());
        if (onStart)
            onStart(c);
    };
    if (bKeepList)
        made.push_back(client.get());
    return client;
}

UpdateFixture::UpdateFixture()
{
    servers.AddBuiltinServers();
    CDocumentPorts ports;
    ports.pStatus = &status;
    ports.pClock = &clock;
    ports.pRequests = &scheduler;
    doc.SetPorts(ports);
    doc.SetSettings(&settings);
    doc.AddView(&views);
    scheduler.SetPorts({&network, &frame, &parser});
}

}  // namespace tickora
