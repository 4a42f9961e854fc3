// Test support: a fake shell whose HTTP plugin carries the page's requests to the stand-in service over
// real loopback HTTP, and whose credential commands keep the token in memory. Everything above the
// bridge (native fetch, service clients, session, stores, screens) is the program's own code.
import { installFakeBridge } from "../../test/fakeBridge";

const API_ORIGIN = "http://127.0.0.1:18000";

interface PendingRequest {
  method: string;
  url: string;
  headers: [string, string][];
  data: number[] | null;
}

export function installShellOverStandIn(serviceUrl: string, options: { storedToken?: string | null } = {}) {
  const keyring = { token: options.storedToken ?? null };
  const requests = new Map<number, PendingRequest>();
  const bodies = new Map<number, Uint8Array[]>();
  const sent: PendingRequest[] = [];
  let nextRid = 1;

  const bridge = installFakeBridge({
    desktop_environment: () => ({ target: "local", apiBaseUrl: API_ORIGIN }),
    "plugin:app|version": () => "0.1.48",
    credential_read: () => keyring.token,
    credential_write: (payload) => {
      keyring.token = (payload as { accessToken: string }).accessToken;
      return null;
    },
    credential_clear: () => {
      keyring.token = null;
      return null;
    },
    "plugin:http|fetch": (payload) => {
      const { clientConfig } = payload as { clientConfig: PendingRequest };
      if (!clientConfig.url.startsWith(`${API_ORIGIN}/`))
        throw `url not allowed on the configured scope: ${clientConfig.url}`;
      const rid = nextRid++;
      requests.set(rid, clientConfig);
      sent.push(clientConfig);
      return rid;
    },
    "plugin:http|fetch_send": async (payload) => {
      const request = requests.get((payload as { rid: number }).rid);
      if (!request) throw "unknown request";
      const response = await fetch(serviceUrl + request.url.slice(API_ORIGIN.length), {
        method: request.method,
        headers: request.headers,
        body: request.data ? Uint8Array.from(request.data) : undefined,
      });
      const rid = nextRid++;
      const body = new Uint8Array(await response.arrayBuffer());
      // One piece with the body and the "more" flag, then the end flag.
      bodies.set(rid, [Uint8Array.from([...body, 0]), Uint8Array.from([1])]);
      return {
        status: response.status,
        statusText: response.statusText,
        url: request.url,
        headers: [...response.headers],
        rid,
      };
    },
    "plugin:http|fetch_read_body": (payload) => {
      const pieces = bodies.get((payload as { rid: number }).rid);
      const piece = pieces?.shift() ?? Uint8Array.from([1]);
      return piece.buffer;
    },
    "plugin:http|fetch_cancel": () => null,
    "plugin:http|fetch_cancel_body": () => null,
  });

  return {
    keyring,
    /** Every request the page sent, in order. */
    sent,
    credentialCommands: () => bridge.calls.map((call) => call.cmd).filter((cmd) => cmd.startsWith("credential_")),
    uninstall: () => bridge.uninstall(),
  };
}
