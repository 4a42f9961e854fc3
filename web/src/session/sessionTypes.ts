import type { ApiError } from "../api/apiError";
import type { School, SessionUser } from "../api/contracts/userRecords";
import type { SnapshotStore } from "../lib/storeBase";

export type SessionStatus =
  "idle" | "restoring" | "authenticating" | "authenticated" | "unauthenticated" | "signingOut" | "error";

export interface SessionSnapshot {
  status: SessionStatus;
  user: SessionUser | null;
  message: string | null;
}

export type LoginMethod = "password" | "sms";

export interface SmsCodeBody {
  phone_number: string;
}

export interface SmsLoginBody {
  phone_number: string;
  code: string;
  invite_code: string | null;
  school_id?: number | null;
}

export interface PasswordLoginBody {
  username: string;
  password: string;
  school_id?: number | null;
}

/** The service client groups the session uses (a part of the service clients). */
export interface SessionServices {
  publicAuth: {
    login(body: PasswordLoginBody): Promise<unknown>;
    sendSmsCode(body: SmsCodeBody): Promise<unknown>;
    smsLogin(body: SmsLoginBody): Promise<unknown>;
  };
  userAuth: {
    me(): Promise<unknown>;
    updateMe(body: { school_id: number | null }): Promise<unknown>;
  };
  school: {
    listAcademicSchools(): Promise<unknown>;
  };
  setUnauthorizedHandler(handler: (error: ApiError) => void): void;
}

export interface AuthSession extends SnapshotStore<SessionSnapshot> {
  readonly loginMethod: LoginMethod;
  /** Restores the stored sign-in; one at a time. */
  bootstrap(): Promise<void>;
  sendSmsCode(body: SmsCodeBody): Promise<void>;
  smsLogin(body: SmsLoginBody): Promise<void>;
  login(body: PasswordLoginBody): Promise<void>;
  logout(): Promise<void>;
  /** Repeats what failed: the restore, the credential clear, or back to the login after a failed store. */
  retry(): Promise<void>;
  updateAuthenticatedUser(user: SessionUser): void;
  listSchools(): Promise<School[]>;
  selectSchool(schoolId: number | null): Promise<void>;
}
