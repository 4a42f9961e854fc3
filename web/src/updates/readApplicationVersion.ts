import { errorText } from "../lib/errorText";
import { readAppVersion } from "../desktop/environment";

export interface ApplicationVersion {
  name: "Tessary Desktop";
  version: string;
}

/** The program's About information from "plugin:app|version". */
export async function readApplicationVersion(): Promise<ApplicationVersion> {
  const answer: unknown = await readAppVersion();
  const version = typeof answer === "string" ? answer.trim() : "";
  if (version === "") throw new Error("应用版本信息为空");
  return { name: "Tessary Desktop", version };
}

/** The text a screen shows when the version could not be read. */
export function applicationVersionFailureText(error: unknown): string {
  const message = errorText(error);
  return message.trim() === "" ? "应用版本读取失败。" : `应用版本读取失败：${message}`;
}
