import { describe, expect, it, vi } from "vitest";

import { createServiceClients } from "../api/serviceClients";
import { StoreBase } from "../lib/storeBase";
import type { SessionSnapshot, SessionStatus } from "../session/sessionTypes";
import { createRunTransport, forgetReadsOnSignOut } from "./composeDesktopApp";

describe("the run transport of the composition", () => {
  const clients = createServiceClients("http://127.0.0.1:18000", { getToken: () => "tok" }, () =>
    Promise.resolve(Response.json({})),
  );

  it("gives the stream client the authorised options themselves", () => {
    expect(createRunTransport(clients).stream.options).toBe(clients.signedRequests);
  });

  it("builds the background follower over the run group", () => {
    const { background } = createRunTransport(clients);
    expect(background.runClient).toBe(clients.run);
    expect(background.pollIntervalMs).toBe(1000);
  });
});

class FakeSession extends StoreBase<SessionSnapshot> {
  constructor() {
    super({ status: "idle", user: null, message: null });
  }
  become(status: SessionStatus) {
    this.publish({ status });
  }
}

describe("conversation reads and the session", () => {
  it("forgets the remembered reads when the user signs out or is signed out, and only then", () => {
    const session = new FakeSession();
    const clients = { forgetConversationReads: vi.fn() };
    forgetReadsOnSignOut(session, clients);
    const forgotten: number[] = [];
    const steps: SessionStatus[] = ["restoring", "authenticated", "signingOut", "unauthenticated", "authenticating"];
    for (const status of steps) {
      session.become(status);
      forgotten.push(clients.forgetConversationReads.mock.calls.length);
    }
    expect(forgotten).toEqual([0, 0, 1, 2, 2]);
  });
});
