// Test support: the session over the real credential port (on a fake shell bridge) and the real service
// clients (on a scripted service fetch), so the unauthorized wiring and the error texts are the real ones.
import { createServiceClients } from "../../api/serviceClients";
import { installFakeBridge } from "../../test/fakeBridge";
import { createAuthSession } from "../authSession";
import { desktopCredentials } from "../desktopCredentials";
import type { LoginMethod, SessionStatus } from "../sessionTypes";
import { createTokenStore } from "../tokenStore";

export type Reply = { status: number; body?: unknown } | (() => Promise<{ status: number; body?: unknown }>);

export interface HarnessOptions {
  method?: LoginMethod;
  storedToken?: string | null;
  /** Rejections of the credential commands, by command. */
  credentialFailures?: Partial<Record<"credential_read" | "credential_write" | "credential_clear", unknown>>;
  /** Service answers by "METHOD /path"; a list is used in order, its last entry repeating. */
  routes?: Record<string, Reply | Reply[]>;
}

export function createSessionHarness(options: HarnessOptions = {}) {
  const keyring = { token: options.storedToken ?? null };
  const failures = { ...options.credentialFailures };
  const bridge = installFakeBridge({
    credential_read: () => {
      if ("credential_read" in failures) throw failures.credential_read;
      return keyring.token;
    },
    credential_write: (payload) => {
      if ("credential_write" in failures) throw failures.credential_write;
      keyring.token = (payload as { accessToken: string }).accessToken;
      return null;
    },
    credential_clear: () => {
      if ("credential_clear" in failures) throw failures.credential_clear;
      keyring.token = null;
      return null;
    },
  });

  const routes = new Map(Object.entries(options.routes ?? {}));
  const requests: { route: string; body: unknown; authorization: string | null }[] = [];
  async function serviceFetch(input: RequestInfo | URL, init?: RequestInit): Promise<Response> {
    const path = String(input).replace("http://127.0.0.1:18000", "");
    const route = `${init?.method ?? "GET"} ${path}`;
    const headers = new Headers(init?.headers);
    requests.push({
      route,
      body: typeof init?.body === "string" ? JSON.parse(init.body) : undefined,
      authorization: headers.get("Authorization"),
    });
    const entry = routes.get(route);
    if (entry === undefined) return Response.json({ detail: `no route ${route}` }, { status: 404 });
    const reply = Array.isArray(entry) ? (entry.length > 1 ? entry.shift()! : entry[0]!) : entry;
    const { status, body } = typeof reply === "function" ? await reply() : reply;
    return status === 204 ? new Response(null, { status }) : Response.json(body ?? null, { status });
  }

  const tokens = createTokenStore();
  const services = createServiceClients("http://127.0.0.1:18000", tokens, serviceFetch);

  const session = createAuthSession(desktopCredentials, tokens, services, options.method ?? "password");
  const statuses: SessionStatus[] = [];
  session.subscribe(() => statuses.push(session.getSnapshot().status));

  return {
    session,
    tokens,
    keyring,
    failures,
    routes,
    requests,
    statuses,
    /** Every credential command sent, in order. */
    credentialCommands: () => bridge.calls.map((call) => call.cmd),
    credentialCalls: () => bridge.calls.map(({ cmd, payload }) => ({ cmd, payload })),
    /** A signed request the service may answer 401 (GET /api/conversations). */
    signedRequest: () => services.conversation.listConversations(),
    uninstall: () => bridge.uninstall(),
  };
}

export type SessionHarness = ReturnType<typeof createSessionHarness>;

export const DEMO_USER = {
  id: 7,
  username: "demo",
  school_id: 3,
  school_name: "示例医学院",
  school_selection_confirmed: true,
};
