import { isUnauthorizedError } from "../api/apiError";
import { StoreBase } from "../lib/storeBase";
import type { CredentialPort } from "./desktopCredentials";
import { failureText, isUsableToken, isUsableUser, parseSchoolList } from "./sessionRecords";
import type { SessionUser } from "../api/contracts/userRecords";
import type { AuthSession, LoginMethod, SessionServices, SessionSnapshot } from "./sessionTypes";
import type { TokenStore } from "./tokenStore";

export const CREDENTIAL_NOT_SAVED = "系统凭据未能保存，请重新登录。";
export const SMS_ONLY_IN_PRODUCTION = "本地版本使用账号密码登录。";
export const PASSWORD_ONLY_LOCALLY = "正式版本使用手机号验证码登录。";
export const SIGN_IN_WITHOUT_TOKEN = "登录失败：服务未返回有效的访问令牌。";
export const SIGN_IN_WITHOUT_USER = "登录失败：服务返回的用户信息无效。";
export const INVALID_USER_RECORD = "服务返回的用户信息无效。";
export const SMS_CODE_REFUSED = "验证码发送失败，请稍后重试。";
/** Said on the sign-in screen when the service no longer accepted the user's token. */
export const SIGNED_OUT_BY_SERVICE = "登录已失效，请重新登录。";

type RetryTarget = "none" | "bootstrap" | "login-credential" | "clear";

const UNAUTHENTICATED: SessionSnapshot = Object.freeze({ status: "unauthenticated", user: null, message: null });

/** The session's snapshot; every value it publishes is frozen. */
class SessionState extends StoreBase<SessionSnapshot> {
  constructor() {
    super(Object.freeze({ status: "idle", user: null, message: null }));
  }

  readonly set = (next: SessionSnapshot): void => {
    this.replace(Object.freeze(next));
  };
}

export function createAuthSession(
  credentials: CredentialPort,
  tokens: TokenStore,
  services: SessionServices,
  loginMethod: LoginMethod,
): AuthSession {
  const state = new SessionState();
  let retryTarget: RetryTarget = "none";
  let restoring: Promise<void> | null = null;
  let clearing: Promise<void> | null = null;
  // What the sign-in screen says once the running clear has ended: why the user was signed out, or
  // nothing when the user signed out by choice.
  let clearReason: string | null = null;

  function publish(next: SessionSnapshot) {
    state.set(next);
  }

  function fail(target: RetryTarget, error: unknown) {
    tokens.setToken(null);
    retryTarget = target;
    publish({ status: "error", user: null, message: failureText(error) });
  }

  // The sign-out core. It shows nothing until the command has ended, so after an unauthorized answer
  // the screen stays as it was until the credential is really gone.
  function clear(reason: string | null): Promise<void> {
    // Saying nothing wins: a sign-out by choice is not reported as the service's, even over its clear.
    if (reason === null || !clearing) clearReason = reason;
    if (clearing) return clearing;
    tokens.setToken(null);
    clearing = credentials
      .clearAccessToken()
      .then(
        () => {
          retryTarget = "none";
          publish(
            clearReason === null ? UNAUTHENTICATED : { status: "unauthenticated", user: null, message: clearReason },
          );
        },
        (error: unknown) => {
          retryTarget = "clear";
          publish({ status: "error", user: null, message: failureText(error) });
        },
      )
      .finally(() => {
        clearing = null;
      });
    return clearing;
  }

  async function restore(): Promise<void> {
    publish({ status: "restoring", user: null, message: null });
    try {
      const token = await credentials.readAccessToken();
      if (token === null || token === "") {
        tokens.setToken(null);
        retryTarget = "none";
        publish(UNAUTHENTICATED);
        return;
      }
      tokens.setToken(token);
      const user = await services.userAuth.me();
      if (!isUsableUser(user)) throw new Error(INVALID_USER_RECORD);
      retryTarget = "none";
      publish({ status: "authenticated", user, message: null });
    } catch (error) {
      // The base client has already started the same clear through the unauthorized handler; it may
      // even have ended (the screen then no longer says "restoring"), and is not started twice.
      if (isUnauthorizedError(error)) return state.getSnapshot().status === "restoring" ? clear(null) : undefined;
      fail("bootstrap", error);
    }
  }

  function bootstrap(): Promise<void> {
    if (!restoring) {
      restoring = restore().finally(() => {
        restoring = null;
      });
    }
    return restoring;
  }

  async function signIn(call: () => Promise<unknown>): Promise<void> {
    if (state.getSnapshot().status === "authenticating") return;
    publish({ status: "authenticating", user: null, message: null });
    let token: string;
    let user: SessionUser;
    try {
      const answer = (await call()) as { access_token?: unknown; user?: unknown } | null | undefined;
      // An answer of the wrong shape is a refused sign-in, shown on the login screen.
      if (!isUsableToken(answer?.access_token)) throw new Error(SIGN_IN_WITHOUT_TOKEN);
      if (!isUsableUser(answer?.user)) throw new Error(SIGN_IN_WITHOUT_USER);
      token = answer.access_token;
      user = answer.user;
    } catch (error) {
      tokens.setToken(null);
      retryTarget = "none";
      publish({ status: "unauthenticated", user: null, message: failureText(error) });
      return;
    }
    try {
      await credentials.writeAccessToken(token);
    } catch (error) {
      // A token that could not be stored is not kept in memory either.
      fail("login-credential", error);
      return;
    }
    tokens.setToken(token);
    retryTarget = "none";
    publish({ status: "authenticated", user, message: null });
  }

  function requireMethod(method: LoginMethod) {
    if (loginMethod !== method) throw new Error(method === "sms" ? SMS_ONLY_IN_PRODUCTION : PASSWORD_ONLY_LOCALLY);
  }

  function updateAuthenticatedUser(user: SessionUser) {
    const current = state.getSnapshot().user;
    if (state.getSnapshot().status !== "authenticated" || !current || !isUsableUser(user) || current.id !== user.id)
      return;
    publish({ status: "authenticated", user, message: null });
  }

  // Only a user who was signed in is told why the sign-in screen came back; a stored token refused at
  // start simply leads to the sign-in screen.
  services.setUnauthorizedHandler(() => {
    void clear(state.getSnapshot().status === "authenticated" ? SIGNED_OUT_BY_SERVICE : null);
  });

  return {
    getSnapshot: state.getSnapshot,
    subscribe: state.subscribe,
    loginMethod,
    bootstrap,
    async sendSmsCode(body) {
      requireMethod("sms");
      const answer = (await services.publicAuth.sendSmsCode(body)) as { success?: unknown; message?: unknown } | null;
      if (answer?.success !== true) {
        const message =
          typeof answer?.message === "string" && answer.message.trim() !== "" ? answer.message : SMS_CODE_REFUSED;
        throw new Error(message);
      }
    },
    async smsLogin(body) {
      requireMethod("sms");
      return signIn(() => services.publicAuth.smsLogin(body));
    },
    async login(body) {
      requireMethod("password");
      return signIn(() => services.publicAuth.login(body));
    },
    async logout() {
      publish({ status: "signingOut", user: null, message: null });
      return clear(null);
    },
    async retry() {
      switch (retryTarget) {
        case "clear":
          return clear(clearReason);
        case "login-credential":
          retryTarget = "none";
          publish({ status: "unauthenticated", user: null, message: CREDENTIAL_NOT_SAVED });
          return;
        default:
          return bootstrap();
      }
    },
    updateAuthenticatedUser,
    async listSchools() {
      return parseSchoolList(await services.school.listAcademicSchools());
    },
    async selectSchool(schoolId) {
      const user = await services.userAuth.updateMe({ school_id: schoolId });
      if (!isUsableUser(user)) throw new Error(INVALID_USER_RECORD);
      updateAuthenticatedUser(user);
    },
  };
}
