// The sign-in the program keeps in the (throw-away) Secret Service of the run, seen from outside it.
import { execFileSync, spawnSync } from "node:child_process";

import { serviceOrigin } from "./paths";

const ATTRIBUTES = ["service", "Tessary Desktop", "account", "tessary-access-token:local"];

/** Stores an access token as the program does after a sign-in. */
export function storeAccessToken(token: string) {
  execFileSync("secret-tool", ["store", "--label=e2e", ...ATTRIBUTES], { input: token });
}

/** Forgets the stored access token; nothing stored is no failure. */
export function clearAccessToken() {
  spawnSync("secret-tool", ["clear", ...ATTRIBUTES]);
}

/**
 * Signs the demo user in as the program would have: a valid token stored, so that each page that starts
 * asks the service who is signed in (a refused token would be forgotten by the first page).
 */
export async function storeDemoSignIn() {
  const login = (await fetch(`${serviceOrigin}/api/auth/login`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ username: "demo", password: "demo-pass" }),
  }).then((r) => r.json())) as { access_token: string };
  storeAccessToken(login.access_token);
}
