// The sign-in the program keeps in the (throw-away) Secret Service of the run, seen from outside it.
import { execFileSync, spawnSync } from "node:child_process";

const ATTRIBUTES = ["service", "Tessary Desktop", "account", "tessary-access-token:local"];

/** Stores an access token as the program does after a sign-in. */
export function storeAccessToken(token: string) {
  execFileSync("secret-tool", ["store", "--label=e2e", ...ATTRIBUTES], { input: token });
}

/** Forgets the stored access token; nothing stored is no failure. */
export function clearAccessToken() {
  spawnSync("secret-tool", ["clear", ...ATTRIBUTES]);
}
