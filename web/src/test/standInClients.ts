import { afterAll, beforeAll, beforeEach } from "vitest";

import { createServiceClients, type ServiceClients } from "../api/serviceClients";
import { startStandInService, type StandInService } from "./standInService";

export interface StandInClients {
  /** The service clients over Node's fetch, carrying the token of the last sign-in. */
  readonly clients: ServiceClients;
  /** Signs in as the demo user; the clients send its token from then on. */
  signIn(): Promise<void>;
  /** Forgets the token: the clients send none. */
  signOut(): void;
}

/** Service clients for a stand-in service started by the test (Node test environment only). */
export function createStandInClients(serviceUrl: string, onRequired: () => void = () => {}): StandInClients {
  let token: string | null = null;
  const clients = createServiceClients(serviceUrl, { getToken: () => token }, (input, init) => fetch(input, init), {
    version: "0.1.48",
    onRequired,
  });
  return {
    clients,
    async signIn() {
      token = null;
      const answer = (await clients.publicAuth.login({ username: "demo", password: "demo-pass" })) as {
        access_token: string;
      };
      token = answer.access_token;
    },
    signOut() {
      token = null;
    },
  };
}

/**
 * For a test file: starts the stand-in once (with `args`) and, before each test, resets it and signs in as the
 * demo user. Register it before the file's own hooks: they run after it.
 */
export function signedInStandInPerFile(args: string[]): {
  readonly service: StandInService;
  readonly clients: ServiceClients;
} {
  let service: StandInService | undefined;
  let standIn: StandInClients | undefined;
  beforeAll(async () => {
    service = await startStandInService(args);
    standIn = createStandInClients(service.url);
  }, 20_000);
  afterAll(() => service?.stop());
  beforeEach(async () => {
    await service!.control("POST", "reset");
    await standIn!.signIn();
  });
  return {
    get service() {
      return service!;
    },
    get clients() {
      return standIn!.clients;
    },
  };
}
