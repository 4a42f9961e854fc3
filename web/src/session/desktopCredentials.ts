import { invoke } from "../desktop/bridge";
import { describeCredentialError } from "./describeCredentialError";

/** Where the access token survives restarts: the system credential store, through the shell. */
export interface CredentialPort {
  /** The stored token, or null when none is stored. */
  readAccessToken(): Promise<string | null>;
  writeAccessToken(token: string): Promise<void>;
  clearAccessToken(): Promise<void>;
}

const OPERATION_WORDS = { read: "读取", write: "写入", clear: "清除" } as const;

/** The error a failed credential command becomes, e.g. "读取系统凭据失败：read: <store text>". */
export function credentialFailure(operation: keyof typeof OPERATION_WORDS, error: unknown): Error {
  return new Error(`${OPERATION_WORDS[operation]}系统凭据失败：${describeCredentialError(error)}`);
}

export const desktopCredentials: CredentialPort = {
  async readAccessToken() {
    let answer: unknown;
    try {
      answer = await invoke("credential_read");
    } catch (error) {
      throw credentialFailure("read", error);
    }
    return typeof answer === "string" ? answer : null;
  },
  async writeAccessToken(token) {
    try {
      await invoke("credential_write", { accessToken: token });
    } catch (error) {
      throw credentialFailure("write", error);
    }
  },
  async clearAccessToken() {
    try {
      await invoke("credential_clear");
    } catch (error) {
      throw credentialFailure("clear", error);
    }
  },
};
