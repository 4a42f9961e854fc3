// The service's user and school records, read by the session and by the account screens alike.

/** The service's user record as received; the screens read these members. */
export interface SessionUser {
  id: number | string;
  username?: string | null;
  school_id?: number | null;
  school_name?: string | null;
  school_selection_confirmed?: boolean;
  [member: string]: unknown;
}

export interface School {
  id: number;
  name: string;
}
