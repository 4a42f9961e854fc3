import { describe, expect, it } from "vitest";

import { createServiceClients } from "../api/serviceClients";
import { createRunTransport } from "./composeDesktopApp";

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
