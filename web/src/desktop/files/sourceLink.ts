// A paper reference's source, opened in the default browser through the shell. The page applies the
// shell's own rules first, so a link it accepts is never refused there for its form.
import { invoke } from "../bridge";

const FORBIDDEN = /[\u0000-\u001f\u007f-\u009f\\]/u;

export function normalizeSourceUrl(value: unknown): string | null {
  if (typeof value !== "string" || FORBIDDEN.test(value)) return null;
  let url: URL;
  try {
    url = new URL(value);
  } catch {
    return null;
  }
  if (url.protocol !== "https:" && url.protocol !== "http:") return null;
  if (url.hostname === "" || url.username !== "" || url.password !== "") return null;
  return url.href;
}

export async function openPaperSource(url: unknown): Promise<void> {
  const normalized = normalizeSourceUrl(url);
  if (normalized === null) throw new Error("来源链接无效，无法打开。");
  try {
    await invoke("open_paper_source_url", { url: normalized });
  } catch {
    throw new Error("无法打开来源，请检查系统默认浏览器设置后重试。");
  }
}
