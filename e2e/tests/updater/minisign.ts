// Signing in the minisign format with a throw-away test key (Ed25519 over the BLAKE2b-512 hash).
import {
  createHash,
  createPrivateKey,
  createPublicKey,
  generateKeyPairSync,
  randomBytes,
  sign,
  type KeyObject,
} from "node:crypto";

export interface TestSigningKey {
  keyId: Buffer;
  privateKey: KeyObject;
}

export function generateTestKey(): TestSigningKey {
  return { keyId: randomBytes(8), privateKey: generateKeyPairSync("ed25519").privateKey };
}

export function saveTestKey(key: TestSigningKey): string {
  return JSON.stringify({
    keyId: key.keyId.toString("hex"),
    privateKey: key.privateKey.export({ format: "pem", type: "pkcs8" }).toString(),
  });
}

export function loadTestKey(text: string): TestSigningKey {
  const saved = JSON.parse(text) as { keyId: string; privateKey: string };
  return { keyId: Buffer.from(saved.keyId, "hex"), privateKey: createPrivateKey(saved.privateKey) };
}

function keyIdText(id: Buffer): string {
  return Buffer.from(id).reverse().toString("hex").toUpperCase();
}

/** The program's configured form: base64 of the two-line public key file. */
export function publicKeyValue(key: TestSigningKey): string {
  const spki = createPublicKey(key.privateKey).export({ format: "der", type: "spki" });
  const raw = spki.subarray(spki.length - 32);
  const line = Buffer.concat([Buffer.from("Ed"), key.keyId, raw]).toString("base64");
  return Buffer.from(`untrusted comment: minisign public key ${keyIdText(key.keyId)}\n${line}\n`).toString("base64");
}

/** A manifest's `signature`: base64 of the four-line signature file. */
export function signatureValue(
  key: TestSigningKey,
  data: Buffer,
  trustedComment = "timestamp:1700000000\tfile:tessary-desktop",
): string {
  const digest = createHash("blake2b512").update(data).digest();
  const signature = sign(null, digest, key.privateKey);
  const global = sign(null, Buffer.concat([signature, Buffer.from(trustedComment)]), key.privateKey);
  const file =
    "untrusted comment: signature from tessary test key\n" +
    `${Buffer.concat([Buffer.from("ED"), key.keyId, signature]).toString("base64")}\n` +
    `trusted comment: ${trustedComment}\n${global.toString("base64")}\n`;
  return Buffer.from(file).toString("base64");
}
