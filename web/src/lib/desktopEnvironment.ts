/** The build target the page accepts from the shell, with its sign-in method. */
export interface DesktopEnvironment {
  target: "local" | "production";
  apiBaseUrl: string;
  loginMethod: "password" | "sms";
  /** Whether updates are checked and installed: the production target, or a build made for the update tests. */
  updates: boolean;
}

/** The service's API origin for the production build, fixed when the front end is built. */
export const PRODUCTION_API_BASE_URL = "https://api.tessary.tech";
export const LOCAL_API_BASE_URL = "http://127.0.0.1:18000";

export function validateDesktopEnvironment(value: unknown): DesktopEnvironment {
  if (typeof value !== "object" || value === null) {
    throw new Error("Desktop 原生环境配置不可用。");
  }
  const { target, apiBaseUrl, updatesUnderTest } = value as {
    target?: unknown;
    apiBaseUrl?: unknown;
    updatesUnderTest?: unknown;
  };
  if (target === "local" && apiBaseUrl === LOCAL_API_BASE_URL) {
    return { target: "local", apiBaseUrl, loginMethod: "password", updates: updatesUnderTest === true };
  }
  if (target === "production" && apiBaseUrl === PRODUCTION_API_BASE_URL) {
    return { target: "production", apiBaseUrl, loginMethod: "sms", updates: true };
  }
  throw new Error("Desktop 构建目标与服务地址不匹配，请使用正确的客户端构建。");
}
